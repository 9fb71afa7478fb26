#pragma once

// The core's UTF-16 texts and Windows' wide strings are the same units: these views convert
// without copying through any code page.

#include <string>
#include <string_view>

namespace kelvora::win32 {

inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string Utf16(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace kelvora::win32
