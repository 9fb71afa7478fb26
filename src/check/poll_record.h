#pragma once

// What the check looks at: one run's keys, logs and, per character, what became of each vote as
// the tally used it. The check reads this and never changes it; a front end fills it from the
// run's result.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvora::check {

enum class VoteState : std::uint8_t {
  kTimed,        // the post had a time (0..; may be past 23:00:59 and so in no row)
  kNoTime,       // the post has no usable time: time -1, counts from 0:00
  kPastEnd,      // the index is at or past the end of its log: time -2, counts from 0:00
  kUnlistedKey,  // the key is not on the key line: not counted
  kListEnd,      // the empty vote that ended the character's list: not counted
  kNeverRead,    // a vote after that empty vote: never read, not counted
};

struct CheckedVote {
  std::u16string text;     // as written in the control file
  std::int64_t line = 0;   // control-file line (1-based)
  std::int32_t log = -1;   // index into PollRecord::keys of the log the vote was read from; -1 none
  std::int32_t post = -1;  // the post index, -1 when not read
  std::int32_t time = -2;  // the post time the tally used (-1 no time, -2 past the end)
  VoteState state = VoteState::kTimed;
};

struct CheckedCharacter {
  std::u16string name;
  std::int64_t line = 0;  // its character line
  std::vector<CheckedVote> votes;
  std::vector<std::u16string> aliases;  // from the 別名： lines under it, when the file was read
};

struct PollRecord {
  std::u16string controlPath;            // the control file, read again for its own lines
  std::vector<std::u16string> keys;      // in key-line order
  std::vector<std::u16string> logPaths;  // the log of each key
  std::vector<std::int32_t> logLines;    // number of lines of each key's log
  std::vector<CheckedCharacter> characters;
};

// Whether the vote added a time to its character (and so is in the table from some row on).
inline bool Counted(VoteState state) {
  return state == VoteState::kTimed || state == VoteState::kNoTime || state == VoteState::kPastEnd;
}

}  // namespace kelvora::check
