#pragma once

// Test helpers: write fixtures as UTF-8 literals, compare as CP932 bytes or UTF-8 text.

#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace kelvora::testing {

inline std::u16string U(std::string_view utf8) {
  return FromUtf8(utf8);
}
inline std::string Sjis(std::string_view utf8) {
  return EncodeCp932(FromUtf8(utf8));
}
inline std::string Utf8(std::u16string_view text) {
  return ToUtf8(text);
}

}  // namespace kelvora::testing
