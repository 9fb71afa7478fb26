#pragma once

// The low-level readers of a post's third field, on UTF-16 text or on its CP932 bytes (a date
// and a clock are ASCII in both): runs of digits and a date as written ("2004/01/01",
// "04/1/2"). What the year of two digits means is left to the caller.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvora::check {

template <class Char>
constexpr bool IsDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

// Reads 1 to `most` digits at `at`; the count read, 0 when there is no digit.
template <class Char>
std::size_t Digits(std::basic_string_view<Char> text, std::size_t at, std::size_t most,
                   int& value) {
  std::size_t n = 0;
  value = 0;
  while (at + n < text.size() && n < most && IsDigit(text[at + n])) {
    value = value * 10 + static_cast<int>(text[at + n] - Char('0'));
    ++n;
  }
  return n;
}

// Where the blanks (spaces, tabs) a text begins with end.
template <class Char>
std::size_t SkipBlanks(std::basic_string_view<Char> text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == Char(' ') || text[at] == Char('\t'))) ++at;
  return at;
}

struct WrittenDate {
  int year = 0;  // as written: 4 or 2 digits
  int month = 0;
  int day = 0;
  bool shortYear = false;  // the year has 2 digits
  std::size_t end = 0;     // the position after the date
};

// A date at `at`: year of 2 or 4 digits, "/", month, "/", day (1 or 2 digits each), no digit
// after it, month 1 to 12 and day 1 to 31.
template <class Char>
std::optional<WrittenDate> DateAt(std::basic_string_view<Char> text, std::size_t at) {
  WrittenDate date;
  const std::size_t yearDigits = Digits(text, at, 4, date.year);
  if (yearDigits != 2 && yearDigits != 4) return std::nullopt;
  at += yearDigits;
  for (int* part : {&date.month, &date.day}) {
    if (at >= text.size() || text[at] != Char('/')) return std::nullopt;
    const std::size_t n = Digits(text, at + 1, 2, *part);
    if (n == 0) return std::nullopt;
    at += 1 + n;
  }
  if (at < text.size() && IsDigit(text[at])) return std::nullopt;
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  date.shortYear = yearDigits == 2;
  date.end = at;
  return date;
}

}  // namespace kelvora::check
