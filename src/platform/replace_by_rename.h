#pragma once

// Replacing a file by rename, the same on every system: a new file is made beside the target
// under a hidden name, written, flushed to disk, given the mode and owner of the file it
// replaces, renamed over the target, and the folder synced so that the rename lasts. Any failure
// removes the new file, and the target holds the old bytes or the new ones, never a mix. Each
// system supplies the small steps (RenameSteps); the order and the clean-up live here once.
//
// The hidden name is "." + name + ".kelvora-" + digits. When the target's name is so long that
// this would pass the longest name the folder takes, the copy of the name is shortened (never
// inside a character): the digits keep it apart from other temporary files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace kelvora {

class RenameSteps {
 public:
  virtual ~RenameSteps() = default;
  // Creates the new file under the hidden name made with `number`, never opening one that is
  // there; `taken` set when a file of that name exists, so another number is tried.
  virtual FileResult CreateTemp(std::uint64_t number, bool& taken) = 0;
  // Gives the new file the mode and owner of the file it replaces, where the system lets it.
  virtual void KeepIdentity() = 0;
  virtual FileResult Write(std::string_view bytes) = 0;
  virtual FileResult Flush() = 0;  // the bytes are on disk
  virtual FileResult RenameOverTarget() = 0;
  virtual void SyncFolder() = 0;
  virtual void RemoveTemp() = 0;  // only called after CreateTemp worked
};

// A new, empty hidden file beside the target, with fresh numbers until a name is free.
FileResult CreateTempBeside(RenameSteps& steps);
// The whole replacement of the target by `bytes`.
FileResult ReplaceByRename(RenameSteps& steps, std::string_view bytes);

inline constexpr std::string_view kTempMarker = ".kelvora-";
inline constexpr std::size_t kTempDigits = 9;  // the number is below 10^9

// A character's later units: a UTF-8 continuation byte, a UTF-16 low surrogate.
inline bool ContinuesCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
inline bool ContinuesCharacter(wchar_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The hidden name for a file named `name`, at most `nameMax` units long where the name allows.
template <typename Char>
std::basic_string<Char> TempNameFor(std::basic_string_view<Char> name, std::uint64_t number,
                                    std::size_t nameMax) {
  const std::size_t fixed = 1 + kTempMarker.size() + kTempDigits;
  std::size_t keep = name.size();
  if (fixed + keep > nameMax && nameMax > fixed) {
    keep = nameMax - fixed;
    while (keep > 1 && ContinuesCharacter(name[keep])) --keep;
  }
  std::basic_string<Char> temp(1, Char('.'));
  temp.append(name.substr(0, keep));
  for (char c : kTempMarker) temp.push_back(Char(c));
  const std::string digits = std::to_string(number % 1000000000u);
  for (char c : digits) temp.push_back(Char(c));
  return temp;
}

// Whether a name has the pattern of a hidden file: "." + name + ".kelvora-" + digits.
template <typename Char>
bool IsTempFileName(std::basic_string_view<Char> name) {
  const std::basic_string<Char> marker(kTempMarker.begin(), kTempMarker.end());
  const std::size_t at = name.rfind(marker);
  if (name.size() < 2 || name[0] != Char('.') || at == name.npos || at < 2) return false;
  const std::basic_string_view<Char> digits = name.substr(at + marker.size());
  if (digits.empty() || digits.size() > 10) return false;
  for (Char c : digits) {
    if (c < Char('0') || c > Char('9')) return false;
  }
  return true;
}

}  // namespace kelvora
