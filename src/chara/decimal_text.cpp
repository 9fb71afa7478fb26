/*
 * Converts whole numbers to and from UTF-16 decimal text and adds one to such a text in place. The
 * increment carries through the digits of a plain number of up to 17 digits; any other text goes
 * through FromDecimal and ToDecimal, so a text that is no number counts as 0 and becomes "1".
 */
#include "chara/decimal_text.h"

namespace kelvora {

std::u16string ToDecimal(std::int64_t value) {
  char16_t digits[24];
  char16_t* end = digits + 24;
  char16_t* p = end;
  // Negating as unsigned keeps INT64_MIN defined, whose magnitude does not fit an int64_t.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  return std::u16string(p, end);
}

void IncrementDecimal(std::u16string& text) {
  bool digits = !text.empty();
  for (char16_t c : text) digits = digits && c >= u'0' && c <= u'9';
  if (!digits || (text.size() > 1 && text[0] == u'0') || text.size() > 17) {
    text = ToDecimal(FromDecimal(text) + 1);
    return;
  }
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] != u'9') {
      ++text[i];
      return;
    }
    text[i] = u'0';
  }
  // Reached only when every digit was 9 and is now 0: "99" became "00" and ends as "100".
  text.insert(text.begin(), u'1');
}

std::int64_t FromDecimal(std::u16string_view text) {
  bool negative = !text.empty() && text[0] == u'-';
  std::size_t i = negative ? 1 : 0;
  if (i == text.size()) return 0;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9' || value > (INT64_MAX - 9) / 10) return 0;
    value = value * 10 + (text[i] - u'0');
  }
  return negative ? -value : value;
}

}  // namespace kelvora
