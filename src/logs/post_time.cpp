#include "logs/post_time.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelvora {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The text after the first `separator`, or nothing when there is none.
bool After(std::u16string_view text, std::u16string_view separator, std::u16string_view& rest) {
  std::size_t at = text.find(separator);
  if (at == std::u16string_view::npos) return false;
  rest = text.substr(at + separator.size());
  return true;
}

// The text before the first `separator`, or all of it.
std::u16string_view Before(std::u16string_view text, std::u16string_view separator) {
  return text.substr(0, text.find(separator));
}

}  // namespace

double NumericValue(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  std::string number;  // the matched part in ASCII, for an exactly rounded conversion
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') number += '-';
    ++i;
  }
  bool digits = false;
  bool nonZero = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    number += static_cast<char>(text[i]);
    digits = true;
    nonZero = nonZero || text[i] != u'0';
  }
  if (i + 1 < text.size() && text[i] == u'.' && IsDigit(text[i + 1])) {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      number += static_cast<char>(text[i]);
      digits = true;
    }
  }
  if (!digits) return 0.0;
  double value = 0.0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::fixed);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large for a double is infinite; too small to tell from zero is zero.
    double magnitude = nonZero ? std::numeric_limits<double>::infinity() : 0.0;
    return number[0] == '-' ? -magnitude : magnitude;
  }
  return value;
}

std::int32_t PostTime(std::u16string_view line) {
  std::u16string_view rest;
  if (!After(line, u"<>", rest) || !After(rest, u"<>", rest)) return kNoTime;
  std::u16string_view field = Before(rest, u"<>");
  if (field.find(u':') == std::u16string_view::npos ||
      field.find(u"削除") != std::u16string_view::npos) {
    return kNoTime;
  }
  std::u16string_view afterDate;
  if (!After(field, u" ", afterDate)) return kNoTime;
  std::u16string_view clock = Before(afterDate, u" ");
  std::u16string_view afterHours;
  if (!After(clock, u":", afterHours)) return kNoTime;
  std::u16string_view hours = Before(clock, u":");
  std::u16string_view minutes = afterHours;
  std::u16string_view seconds = u"0";
  std::u16string_view afterMinutes;
  if (After(afterHours, u":", afterMinutes)) {
    minutes = Before(afterHours, u":");
    seconds = afterMinutes;
  }
  double sum = NumericValue(hours) * 3600 + NumericValue(minutes) * 60 + NumericValue(seconds);
  double rounded = std::nearbyint(sum);  // ties to even in the default rounding mode
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return kNoTime;
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace kelvora
