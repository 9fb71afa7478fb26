#include "logs/post_time.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/cp932.h"

namespace kelvora {
namespace {

template <class Char>
using View = std::basic_string_view<Char>;

template <class Char>
bool IsDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

// The text after the first `separator`, or nothing when there is none.
template <class Char>
bool After(View<Char> text, View<Char> separator, View<Char>& rest) {
  std::size_t at = text.find(separator);
  if (at == View<Char>::npos) return false;
  rest = text.substr(at + separator.size());
  return true;
}

// The text before the first `separator`, or all of it.
template <class Char>
View<Char> Before(View<Char> text, View<Char> separator) {
  return text.substr(0, text.find(separator));
}

template <class Char>
double LeadingNumber(View<Char> text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == Char(' ') || text[i] == Char('\t'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) {
    negative = text[i] == Char('-');
    ++i;
  }
  const std::size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t intEnd = i;
  std::size_t fracEnd = intEnd;
  if (i + 1 < text.size() && text[i] == Char('.') && IsDigit(text[i + 1])) {
    for (fracEnd = i + 1; fracEnd < text.size() && IsDigit(text[fracEnd]);) ++fracEnd;
  }
  if (intEnd == intStart && fracEnd == intEnd) return 0.0;

  if (fracEnd == intEnd && intEnd - intStart <= 15) {
    // The usual clock part: a few digits, exact in a double without any conversion routine.
    std::int64_t value = 0;
    for (std::size_t k = intStart; k < intEnd; ++k) value = value * 10 + (text[k] - Char('0'));
    return negative ? -static_cast<double>(value) : static_cast<double>(value);
  }
  std::string number;  // the matched digits in ASCII, for an exactly rounded conversion
  for (std::size_t k = intStart; k < fracEnd; ++k) number += static_cast<char>(text[k]);
  double value = 0.0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for a double is infinite; too small to tell from zero is zero.
    bool large = false;
    for (std::size_t k = intStart; k < intEnd; ++k) large = large || text[k] != Char('0');
    value = large ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

bool MarkedDeleted(View<char16_t> field) {
  return field.find(u"削除") != View<char16_t>::npos;
}

bool MarkedDeleted(View<char> field) {
  // "削除" needs the lead byte of "削"; only a field that has one is decoded to make sure.
  static const char kLead = EncodeCp932(u"削")[0];
  return field.find(kLead) != View<char>::npos && MarkedDeleted(DecodeCp932(field));
}

template <class Char>
std::int32_t TimeOfLine(View<Char> line) {
  const Char separatorText[] = {Char('<'), Char('>')};
  const View<Char> separator(separatorText, 2);
  const Char blank = Char(' ');
  const Char colon = Char(':');

  View<Char> rest;
  if (!After(line, separator, rest) || !After(rest, separator, rest)) return kNoTime;
  const View<Char> field = Before(rest, separator);
  if (field.find(colon) == View<Char>::npos || MarkedDeleted(field)) return kNoTime;
  const std::size_t dateEnd = field.find(blank);
  if (dateEnd == View<Char>::npos) return kNoTime;
  const View<Char> afterDate = field.substr(dateEnd + 1);
  const View<Char> clock = afterDate.substr(0, afterDate.find(blank));
  const std::size_t hoursEnd = clock.find(colon);
  if (hoursEnd == View<Char>::npos) return kNoTime;
  const View<Char> hours = clock.substr(0, hoursEnd);
  View<Char> minutes = clock.substr(hoursEnd + 1);
  View<Char> seconds;
  const std::size_t minutesEnd = minutes.find(colon);
  double secondsValue = 0.0;
  if (minutesEnd != View<Char>::npos) {
    seconds = minutes.substr(minutesEnd + 1);
    minutes = minutes.substr(0, minutesEnd);
    secondsValue = LeadingNumber(seconds);
  }
  const double sum = LeadingNumber(hours) * 3600 + LeadingNumber(minutes) * 60 + secondsValue;
  const double rounded = std::nearbyint(sum);  // ties to even in the default rounding mode
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return kNoTime;
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

double NumericValue(std::u16string_view text) {
  return LeadingNumber(text);
}

std::int32_t PostTime(std::u16string_view line) {
  return TimeOfLine(line);
}

std::int32_t PostTimeOfBytes(std::string_view line) {
  return TimeOfLine(line);
}

}  // namespace kelvora
