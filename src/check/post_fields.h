#pragma once

// How a person reads the third field of a post ("2004/01/01(木) 12:34:56.07 ID:AbCd1234"):
// its date, its clock and its ID. The tally has its own, simpler rule (the text between the
// first and the second space is the clock); the check compares the two.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::check {

struct PostDate {
  int year = 0;  // two-digit years are read as 20xx (below 70) or 19xx
  int month = 0;
  int day = 0;
  auto operator<=>(const PostDate&) const = default;
};

// "2004/01/01" (zero-padded, as the report and --poll-date write it).
std::u16string DateText(const PostDate& date);
// "2004/01/01" or "2004/1/1" -> the date; anything else -> empty.
std::optional<PostDate> ParseDate(std::u16string_view text);

// The date the field begins with, after blanks:
//   "2004/01/01(木) 12:34:56" -> 2004/01/01     "04/1/2 0:00" -> 2004/01/02     "sage" -> none
std::optional<PostDate> LeadingDate(std::u16string_view field);
bool BeginsWithDate(std::string_view bytes);  // the same test on CP932 bytes (all ASCII)

struct Clock {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;        // the whole seconds (0 when the clock has none)
  bool fraction = false;  // the seconds have a decimal part
};

// A whole text that is a clock as people write it, "H:MM", "HH:MM:SS" or "HH:MM:SS.ff":
//   "12:34:56.07" -> 12, 34, 56, fraction     "9:20" -> 9, 20, 0     "NY:AN:NY.AN" -> none
std::optional<Clock> ParseClock(std::u16string_view text);

// The first clock anywhere in the field, as a person would find it:
//   "2015/04/22(水)21:27:42 ID:x" -> "21:27:42"    "削除" -> empty
std::u16string_view FindClock(std::u16string_view field);

// The text the tally takes as the clock: between the first and the second space; empty when
// the field has no space.
std::u16string_view TallyClockText(std::u16string_view field);

// The ID after "ID:", up to the next space; empty when there is none or it is masked ("???").
std::u16string_view PostId(std::u16string_view field);

// The third "<>" field of a log line, or nothing when the line has fewer than two "<>".
std::optional<std::string_view> ThirdField(std::string_view line);
std::optional<std::string_view> FourthField(std::string_view line);

}  // namespace kelvora::check
