#pragma once

// The check's own pass over the thread logs, made only when a check is asked for: the third
// field of every post a vote was read from, and how many lines of each log look like this
// board's format (a date at the start of the third field) or like a raw log of another board
// (the date one field later), whether a voted post's body, or the body of the post before or
// after it, holds the character's name, and whether the log is UTF-8 rather than CP932. Reads
// through the platform's text files, like the run.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/poll_record.h"
#include "platform/text_files.h"

namespace kelvora::check {

struct LogScan {
  bool read = false;         // the log could be opened and read to its end
  std::int32_t lines = 0;    // lines read
  std::int32_t dated = 0;    // lines whose third field begins with a date
  std::int32_t deleted = 0;  // lines of deleted posts (削除, あぼーん), which have no date
  std::int32_t datedFourth = 0;                             // lines whose fourth field does
  std::unordered_map<std::int32_t, std::u16string> fields;  // voted post -> its third field
  bool utf8 = false;  // the log is valid UTF-8 and holds non-ASCII text
  // NameKey(post, character) -> which bodies hold the character's name (or an alias): the
  // post before (kNameBefore), the voted post (kNameHere), the post after (kNameAfter).
  std::unordered_map<std::uint64_t, std::uint8_t> names;
};

// Most lines that are no deleted post lack this board's date in the third field: the log is
// likely of another board, whose fields are elsewhere.
inline bool LooksForeign(const LogScan& scan) {
  const std::int32_t live = scan.lines - scan.deleted;
  return scan.read && live > 0 && scan.dated * 2 < live;
}

inline constexpr std::uint8_t kNameBefore = 1, kNameHere = 2, kNameAfter = 4;
inline std::uint64_t NameKey(std::int32_t post, std::size_t character) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(post)) << 32 | character;
}

// The names a post's body is searched for, folded as extraction folds names: the name, the name
// up to its first "@" or "＠" ("春野さくら@花咲く" -> "春野さくら"), and each alias.
std::vector<std::u16string> NamesToFind(const CheckedCharacter& chara);

// One LogScan per key of `poll`, in key order.
std::vector<LogScan> ScanLogs(const PollRecord& poll, TextFiles& files);

}  // namespace kelvora::check
