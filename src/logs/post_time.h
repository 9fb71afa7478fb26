#pragma once

// The time of day of one thread-log post, from its line. A line's fields are split by "<>";
// the third holds the date, a space, the clock and optionally a space and more:
//   "名無し<>sage<>2004/01/01(木) 12:34:56 ID:AbCd<>本文<>"  ->  45296  (12*3600 + 34*60 + 56)
//   "...<>2004/01/01(木) 12:34<>..."                          ->  45240  (seconds taken as 0)
//   "あぼーん<>あぼーん<>削除されました:<>..."               ->  -1     (deleted)
// -1 is the answer whenever the line has no usable clock: fewer than two "<>", no ":" in the
// third field, "削除" in it, no space before the clock, no ":" in the clock, or a sum that does
// not fit in a signed 32-bit number.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr std::int32_t kNoTime = -1;      // a post without a usable time
inline constexpr std::int32_t kNoSuchPost = -2;  // an index past the end of a log

// From the decoded line.
std::int32_t PostTime(std::u16string_view line);

// The same answer straight from the line's CP932 bytes, without decoding it. This is exact: every
// character the rule looks for ("<", ">", ":", " ", TAB, "+", "-", ".", the digits) is ASCII below
// 0x40, and such a byte is never the second byte of a double-byte character, so it is found at a
// character boundary whatever surrounds it. Only a third field that may hold "削除" is decoded.
std::int32_t PostTimeOfBytes(std::string_view line);

// The time of a line too long to be held whole, from its bytes given piece by piece: only the
// third field is kept, and a third field longer than kMaxField bytes, which no post has, is a
// post without a usable time. Otherwise the same time as PostTimeOfBytes of the whole line.
class LongLineTimer {
 public:
  static constexpr std::size_t kMaxField = 1 << 20;

  void Feed(std::string_view piece);
  std::int32_t Finish() const;

 private:
  int separators_ = 0;        // "<>" found so far, up to the two before the third field
  bool pendingLess_ = false;  // the last piece ended with a "<"
  bool done_ = false;         // the third field is complete (or too long)
  bool tooLong_ = false;
  std::string field_;
};

// The number a text begins with, after spaces and TABs: an optional sign, ASCII digits, an
// optional "." and more digits ("  12" -> 12, "5." -> 5, "56.5s" -> 56.5, "x1" -> 0, "" -> 0).
double NumericValue(std::u16string_view text);

}  // namespace kelvora
