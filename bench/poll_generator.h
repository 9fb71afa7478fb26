#pragma once

// A synthetic poll in CP932, the same for the same arguments on every machine: DIR/logs/KEY.dat
// are LOGS thread logs of LINES posts each (about 1 % deleted, some without a clock), and
// DIR/graphbase.txt names them and gives CHARACTERS characters with VOTES votes each, 20 to a
// line, about 1 % of them past the end of their log.

#include <filesystem>

namespace kelvora::bench {

// What else a poll can look like, for the benchmarks of each shape.
struct PollShape {
  long logs = 0;
  long lines = 0;
  long characters = 0;
  long votes = 0;
  enum class Keys {
    kHourApart,    // 1073000000, 1073003600, ...: creation times an hour apart
    kConsecutive,  // 1070000000, 1070000001, ...
    kRandomLength  // 1 to 20 characters, about one key in ten with kana or kanji
  } keys = Keys::kHourApart;
  bool votesInKeyOrder = false;  // else each vote's log is drawn at random
  long votesPerLine = 20;
  bool centiseconds = false;  // clocks as "09:21:35.07", as boards write them today
  // Most bodies also name a character as voters write it ("&lt;&lt;chara12&gt;&gt;"), and IDs
  // come from a pool a little smaller than the posts (some voters post twice); DIR/skeleton.txt
  // then holds lines 1 to 3 and the character lines, for a vote extraction over the same logs.
  bool voteBodies = false;
};

void WritePoll(const std::filesystem::path& dir, const PollShape& shape);

// The first shape with the given sizes.
void WritePoll(const std::filesystem::path& dir, long logs, long lines, long characters,
               long votes);

}  // namespace kelvora::bench
