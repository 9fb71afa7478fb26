/*
 * Turns option texts into values and answers a bad text with an empty result or false, never with
 * a partly read value. The clock, date and marker readers trim nothing, so a stray space is
 * refused. Clocks are held as seconds since midnight, which ClockText writes back as text.
 */
#include "extract/extract_options.h"

#include <regex>

#include "extract/post_reader.h"

namespace kelvora::extract {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The value of exactly `count` ASCII digits at `text`, or -1.
int Digits(std::u16string_view text, std::size_t count) {
  // Callers ask for at most four digits, so the value stays below 10000 and cannot overflow.
  if (text.size() != count) return -1;
  int value = 0;
  for (const char16_t c : text) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseClock(std::u16string_view text) {
  const std::size_t first = text.find(u':');
  // The hour has one or two digits, so the first colon must be at position 1 or 2.
  if (first == std::u16string_view::npos || first == 0 || first > 2) return std::nullopt;
  const int hours = Digits(text.substr(0, first), first);
  const std::u16string_view rest = text.substr(first + 1);
  // What is left must be "MM:SS": "9:05:07" leaves "05:07" and gives 9 * 3600 + 5 * 60 + 7 =
  // 32707.
  if (rest.size() != 5 || rest[2] != u':') return std::nullopt;
  const int minutes = Digits(rest.substr(0, 2), 2);
  const int seconds = Digits(rest.substr(3), 2);
  // A part with a character other than a digit came back as -1 and is refused here too.
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
    return std::nullopt;
  }
  return hours * 3600 + minutes * 60 + seconds;
}

// Expects a value as ParseClock returns it, not negative. The hour gets no leading zero: 3605
// becomes "1:00:05".
std::u16string ClockText(std::int32_t seconds) {
  const auto two = [](int value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10),
                          static_cast<char16_t>(u'0' + value % 10)};
  };
  const int hours = seconds / 3600;
  std::u16string text;
  if (hours >= 10) text += static_cast<char16_t>(u'0' + hours / 10);
  text += static_cast<char16_t>(u'0' + hours % 10);
  text += u':' + two(seconds / 60 % 60) + u':' + two(seconds % 60);
  return text;
}

std::optional<std::u16string> ParseDate(std::u16string_view text) {
  if (text.size() != 10 || text[4] != u'/' || text[7] != u'/') return std::nullopt;
  const int year = Digits(text.substr(0, 4), 4);
  const int month = Digits(text.substr(5, 2), 2);
  const int day = Digits(text.substr(8, 2), 2);
  if (year < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The table holds 29 for February, cut to 28 outside leap years: 2024/02/29 passes, 1900/02/29
  // does not. The month is already checked, so the index is in range.
  const int last = month == 2 && !leap ? 28 : kDays[month - 1];
  if (day > last) return std::nullopt;
  return std::u16string(text);
}

std::optional<Markers> ParseMarkers(std::u16string_view text) {
  const std::size_t comma = text.find(u',');
  // Exactly one comma is allowed, so a marker cannot hold a comma itself.
  if (comma == std::u16string_view::npos ||
      text.find(u',', comma + 1) != std::u16string_view::npos) {
    return std::nullopt;
  }
  Markers markers{std::u16string(text.substr(0, comma)), std::u16string(text.substr(comma + 1))};
  // NameFinder reads a marker's first character without checking, so neither may be empty.
  if (markers.open.empty() || markers.close.empty()) return std::nullopt;
  for (const char16_t c : text) {
    if (c == u' ' || c == u'\u3000' || c == u'\t') return std::nullopt;
  }
  return markers;
}

std::optional<Revote> ParseRevote(std::u16string_view text) {
  if (text == u"first") return Revote::kFirst;
  if (text == u"superset") return Revote::kSuperset;
  return std::nullopt;
}

bool IsCodePattern(std::u16string_view text) {
  try {
    // Building the reader is the test, and the reader is then dropped. Exceptions other than
    // regex_error pass through to the caller.
    PostReader reader(kDefaultOpenMarker, kDefaultCloseMarker, text);
    return true;
  } catch (const std::regex_error&) {
    return false;
  }
}

}  // namespace kelvora::extract
