#pragma once

// What one run computed, given back to the front end that started it: how the run ended, the
// folder, title and keys it read, the size of every thread log, and per character its tallies
// (the table's column) and, when asked for, what became of each of its votes. A run that stopped
// gives what it had computed before it stopped; nothing in here is needed to write the table.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvora {

enum class RunOutcome {
  kFinished,  // the table is written and the status lines are shown
  kStopped,   // a message said why; nothing was written
  kDeclined,  // the user chose not to replace the existing table
};

enum class VoteFate : std::uint8_t {
  kTimed,        // the post had a time (0..; may be past 23:00:59 and so in no row)
  kNoTime,       // the post has no usable time: time -1, counts from 0:00
  kPastEnd,      // the index is at or past the end of its log: time -2, counts from 0:00
  kUnlistedKey,  // the key is not on the key line: not counted
  kListEnd,      // the empty vote that ended the character's list: not counted
  kNeverRead,    // a vote after that empty vote: never read, not counted
};

struct VoteResult {
  std::int64_t line = 0;  // control-file line (1-based) the vote is on
  std::int32_t log =
      -1;  // index into RunResult::keys of the first log with the vote's key; -1 none
  std::int32_t post = -1;  // the post index (line in that log), -1 when not read
  std::int32_t time = -2;  // post time in seconds, or -1 / -2 as the tally used it
  VoteFate fate = VoteFate::kTimed;
};

struct CharacterResult {
  std::u16string name;
  std::int64_t line = 0;                   // its character line in the control file (1-based)
  std::array<std::int16_t, 24> tallies{};  // the table's column for this character
  std::vector<std::u16string> voteTexts;   // the vote texts as written; only with keepVotes
  std::vector<VoteResult> votes;           // one per vote text; only with keepVotes
};

struct RunResult {
  RunOutcome outcome = RunOutcome::kStopped;
  std::u16string input;   // the control file's path as given
  std::u16string folder;  // the folder line with every "/" as "\"
  std::u16string title;
  std::vector<std::u16string> keys;         // in key-line order
  std::vector<std::u16string> logPaths;     // the path of each key's log
  std::vector<std::int32_t> logLines;       // number of lines of each key's log
  std::vector<CharacterResult> characters;  // in control-file order
};

}  // namespace kelvora
