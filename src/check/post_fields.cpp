/*
 * Cuts a log line into its "<>" fields and picks the date, clock and ID out of a post's field. The
 * field, clock and ID functions that return text give views into the caller's text, which has to
 * outlive them. Dates and clocks are parsed at a given position by PostDateAt and ClockAt, and the
 * public functions differ in where they start and whether the whole text must match.
 */
#include "check/post_fields.h"

#include "check/date_digits.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"

namespace kelvora::check {
namespace {

// A date at `at`, its two-digit year read as 20xx (below 70) or 19xx; gives the position after it.
template <class Char>
std::optional<PostDate> PostDateAt(std::basic_string_view<Char> text, std::size_t at,
                                   std::size_t* end = nullptr) {
  const std::optional<WrittenDate> written = DateAt(text, at);
  if (!written) return std::nullopt;
  PostDate date{written->year, written->month, written->day};
  if (written->shortYear) date.year += date.year < 70 ? 2000 : 1900;
  if (end) *end = written->end;
  return date;
}

// A clock at `at` of the form H:MM[:SS[.f…]]; its length, 0 when there is none.
std::size_t ClockAt(std::u16string_view text, std::size_t at, Clock* clock) {
  Clock c;
  std::size_t n = Digits(text, at, 2, c.hours);
  if (n == 0) return 0;
  std::size_t end = at + n;
  if (end >= text.size() || text[end] != u':') return 0;
  if (Digits(text, end + 1, 2, c.minutes) != 2) return 0;
  end += 3;
  // Seconds are taken only with two digits; otherwise the clock ends after the minutes, so
  // "12:34:5" has length 5.
  if (end < text.size() && text[end] == u':' && Digits(text, end + 1, 2, c.seconds) == 2) {
    end += 3;
    if (end + 1 < text.size() && text[end] == u'.' && IsDigit(text[end + 1])) {
      c.fraction = true;
      for (++end; end < text.size() && IsDigit(text[end]);) ++end;
    }
  }
  // A digit straight after the clock means it was part of a longer number: "12:345" is no clock.
  if (end < text.size() && IsDigit(text[end])) return 0;
  if (clock) *clock = c;
  return end - at;
}

// Drops `skip` fields, then returns the text up to the next separator, or to the end of the line
// if there is none. For "a<>b<>c<>d", skip 2 gives "c" and skip 3 gives "d"; skip 4 gives nothing.
template <class Char>
std::optional<std::basic_string_view<Char>> Field(std::basic_string_view<Char> line, int skip) {
  const Char separatorText[] = {Char('<'), Char('>')};
  const std::basic_string_view<Char> separator(separatorText, 2);
  for (int i = 0; i < skip; ++i) {
    const std::size_t at = line.find(separator);
    if (at == line.npos) return std::nullopt;
    line.remove_prefix(at + 2);
  }
  return line.substr(0, line.find(separator));
}

}  // namespace

std::u16string DateText(const PostDate& date) {
  auto two = [](int v) { return Join({v < 10 ? u"0" : u"", ToDecimal(v)}); };
  return Join({ToDecimal(date.year), u"/", two(date.month), u"/", two(date.day)});
}

std::optional<PostDate> ParseDate(std::u16string_view text) {
  std::size_t end = 0;
  std::optional<PostDate> date = PostDateAt(text, 0, &end);
  // The date must fill the text, and a slash at index 2 means a two-digit year, which is refused
  // here although LeadingDate accepts it: "04/01/02" gives nothing.
  if (!date || end != text.size() || text.find(u'/') == 2) return std::nullopt;
  return date;
}

std::optional<PostDate> LeadingDate(std::u16string_view field) {
  return PostDateAt(field, SkipBlanks(field));
}

bool BeginsWithDate(std::string_view bytes) {
  return DateAt(bytes, SkipBlanks(bytes)).has_value();
}

std::optional<Clock> ParseClock(std::u16string_view text) {
  Clock clock;
  // ClockAt returns 0 for no clock, which would equal the size of an empty text, so that case is
  // tested first.
  if (text.empty() || ClockAt(text, 0, &clock) != text.size()) return std::nullopt;
  return clock;
}

std::u16string_view FindClock(std::u16string_view field) {
  for (std::size_t at = 0; at < field.size(); ++at) {
    // Starts only at the first digit of a number; otherwise "112:34" would yield "12:34".
    if (!IsDigit(field[at]) || (at > 0 && IsDigit(field[at - 1]))) continue;
    if (const std::size_t n = ClockAt(field, at, nullptr)) return field.substr(at, n);
  }
  return {};
}

// Splits at single spaces, so two in a row after the date give an empty text. With only one space,
// everything after it is returned.
std::u16string_view TallyClockText(std::u16string_view field) {
  const std::size_t space = field.find(u' ');
  if (space == field.npos) return {};
  const std::u16string_view rest = field.substr(space + 1);
  return rest.substr(0, rest.find(u' '));
}

std::u16string_view PostId(std::u16string_view field) {
  const std::size_t at = field.find(u"ID:");
  if (at == field.npos) return {};
  std::u16string_view id = field.substr(at + 3);
  id = id.substr(0, id.find(u' '));
  // A mask anywhere in the ID makes it count as none, so SameIds does not group posts by it.
  if (id.find(u"???") != id.npos) return {};
  return id;
}

std::optional<std::string_view> ThirdField(std::string_view line) {
  return Field(line, 2);
}

std::optional<std::string_view> FourthField(std::string_view line) {
  return Field(line, 3);
}

}  // namespace kelvora::check
