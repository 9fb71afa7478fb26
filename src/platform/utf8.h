#pragma once

// UTF-8 <-> UTF-16 conversion for what the operating system hands over as UTF-8: paths,
// command-line arguments and terminal output. Malformed input becomes U+FFFD, never an error.

#include <string>
#include <string_view>

namespace kelvora {

inline bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

}  // namespace kelvora
