/*
 * Converts between 64-bit integers and UTF-16 decimal text. The increment edits the digits in
 * place and falls back to parsing and formatting for other text.
 */
#include "platform/decimal_text.h"

namespace kelvora {

std::u16string ToDecimal(std::int64_t value) {
  char16_t digits[24];
  char16_t* end = digits + 24;
  char16_t* p = end;
  // Negated as unsigned, because the magnitude of INT64_MIN, 9223372036854775808, does not fit the
  // signed type.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  return std::u16string(p, end);
}

std::int64_t IncrementDecimal(std::u16string& text) {
  // The usual case: a few digits without a leading zero, read and counted up in one pass.
  const std::size_t n = text.size();
  char16_t* digits = text.data();
  bool plain = n != 0 && n <= 17 && (digits[0] != u'0' || n == 1);
  std::int64_t value = 0;
  for (std::size_t i = 0; plain && i < n; ++i) {
    const unsigned digit = static_cast<unsigned>(digits[i]) - u'0';
    plain = digit <= 9;
    value = value * 10 + digit;
  }
  if (!plain) {
    value = FromDecimal(text);
    text = ToDecimal(value + 1);
    return value;
  }
  // Trailing nines turn to zeros and the carry lands on the digit before them: "1299" becomes
  // "1300", while "99" becomes "00" and then gains a leading 1.
  std::size_t i = n;
  while (i > 0 && digits[i - 1] == u'9') digits[--i] = u'0';
  if (i > 0) {
    ++digits[i - 1];
  } else {
    text.insert(text.begin(), u'1');
  }
  return value;
}

std::int64_t FromDecimal(std::u16string_view text) {
  bool negative = !text.empty() && text[0] == u'-';
  std::size_t i = negative ? 1 : 0;
  if (i == text.size()) return 0;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    // Checked before multiplying, so that value * 10 + 9 still fits.
    if (text[i] < u'0' || text[i] > u'9' || value > (INT64_MAX - 9) / 10) return 0;
    value = value * 10 + (text[i] - u'0');
  }
  return negative ? -value : value;
}

}  // namespace kelvora
