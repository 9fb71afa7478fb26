#pragma once

// UTF-8 <-> UTF-16 conversion for what the operating system hands over as UTF-8: paths,
// command-line arguments and terminal output. Malformed input becomes U+FFFD, never an error.

#include <optional>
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
// Whether every byte is part of a valid UTF-8 character (no overlong form, no surrogate). CP932
// text with kanji or kana is almost never valid UTF-8: the check and the run tell the two apart.
bool IsValidUtf8(std::string_view bytes);

// Paths as a POSIX system hands them over: bytes, usually UTF-8 but not always. A byte that is
// not part of valid UTF-8 is held as the lone surrogate U+DC00 + byte (it can never come from
// valid UTF-8), so every byte string survives the round trip exactly:
//   "caf\xE9.txt" -> u"caf\xDCE9.txt" -> "caf\xE9.txt"
std::u16string PathFromBytes(std::string_view bytes);
// Nullopt when the path holds a lone surrogate that stands for no byte: it names no file.
std::optional<std::string> PathToBytes(std::u16string_view path);

}  // namespace kelvora
