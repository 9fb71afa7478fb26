#pragma once

// A synthetic poll in CP932, the same for the same arguments on every machine: DIR/logs/KEY.dat
// are LOGS thread logs of LINES posts each (about 1 % deleted, some without a clock), and
// DIR/graphbase.txt names them and gives CHARACTERS characters with VOTES votes each, 20 to a
// line, about 1 % of them past the end of their log.

#include <filesystem>

namespace kelvora::bench {

// With `voteBodies`, most bodies also name a character as voters write it
// ("&lt;&lt;chara12&gt;&gt;"), with a clock to the hundredth, and IDs drawn from a pool a little
// smaller than the posts (some voters post twice); DIR/skeleton.txt then holds lines 1 to 3 and the
// character lines, for a vote extraction over the same logs.
void WritePoll(const std::filesystem::path& dir, long logs, long lines, long characters, long votes,
               bool voteBodies = false);

}  // namespace kelvora::bench
