#include "logs/post_time.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/cp932.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVORA_SSE2 1
#endif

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

// The post time of a third field.
template <class Char>
std::int32_t TimeOfField(View<Char> field) {
  const Char blank = Char(' ');
  const Char colon = Char(':');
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

template <class Char>
std::int32_t TimeOfLine(View<Char> line) {
  const Char separatorText[] = {Char('<'), Char('>')};
  const View<Char> separator(separatorText, 2);
  View<Char> rest;
  if (!After(line, separator, rest) || !After(rest, separator, rest)) return kNoTime;
  return TimeOfField(Before(rest, separator));
}

// What the usual reading of a third field needs to know of it, found with its end.
struct FieldMarks {
  bool colon = false;
  bool lead = false;            // a byte that may start "削"
  const char* space = nullptr;  // the first " "
};

// Where the next "<>" starts in [from, to), or `to`; with `marks`, also what the bytes before
// it hold. Sixteen places at a time where the processor has the instructions: a log is a
// million lines, most of their bytes skipped here.
const char* FindSeparator(const char* from, const char* to, FieldMarks* marks = nullptr,
                          char lead = 0) {
#if defined(KELVORA_SSE2)
  const __m128i less = _mm_set1_epi8('<');
  const __m128i colons = _mm_set1_epi8(':');
  const __m128i leads = _mm_set1_epi8(lead);
  const __m128i spaces = _mm_set1_epi8(' ');
  for (; to - from >= 17; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    unsigned candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, less)));
    unsigned found = 0;  // the bit of the "<>", or 0
    for (; candidates != 0; candidates &= candidates - 1) {
      const int at = std::countr_zero(candidates);
      if (from[at + 1] == '>') {
        found = 1u << at;
        break;
      }
    }
    if (marks != nullptr) {
      const unsigned before = found == 0 ? 0xFFFFu : found - 1;
      marks->colon |= (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colons)) & before) != 0;
      marks->lead |= (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, leads)) & before) != 0;
      const unsigned space = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, spaces)) & before;
      if (marks->space == nullptr && space != 0) marks->space = from + std::countr_zero(space);
    }
    if (found != 0) return from + std::countr_zero(found);
  }
#endif
  for (; from < to; ++from) {
    if (to - from >= 2 && from[0] == '<' && from[1] == '>') return from;
    if (marks != nullptr) {
      marks->colon |= *from == ':';
      marks->lead |= *from == lead;
      if (*from == ' ' && marks->space == nullptr) marks->space = from;
    }
  }
  return to;
}

// A run of 1 to 9 ASCII digits from `from` on, ending at `to` or at `stop`: its value, and where
// it ended; -1 for anything else.
std::int64_t Digits(const char*& from, const char* to, char stop) {
  std::int64_t value = 0;
  const char* start = from;
  for (; from < to && *from != stop; ++from) {
    const unsigned digit = static_cast<unsigned>(*from) - '0';
    if (digit > 9 || from - start == 9) return -1;
    value = value * 10 + digit;
  }
  return from == start ? -1 : value;
}

// The usual third field, "2004/01/09(金) 12:34:56 ID:..." or with "12:34", read with the marks
// found while looking for its end; anything else (a fraction, a sign, blanks, a possible "削除")
// goes the general way, which gives the same time for the usual field too.
std::int32_t TimeOfBytesField(View<char> field, const FieldMarks& marks) {
  const char* end = field.data() + field.size();
  if (!marks.colon) return kNoTime;
  if (marks.lead || marks.space == nullptr) return TimeOfField(field);
  const char* clock = marks.space + 1;
  const char* clockEnd = std::find(clock, end, ' ');
  const char* q = clock;
  const std::int64_t hours = Digits(q, clockEnd, ':');
  if (hours < 0 || q == clockEnd) return TimeOfField(field);
  ++q;
  const std::int64_t minutes = Digits(q, clockEnd, ':');
  if (minutes < 0) return TimeOfField(field);
  std::int64_t seconds = 0;
  if (q != clockEnd) {
    ++q;
    seconds = Digits(q, clockEnd, ':');
    if (seconds < 0 || q != clockEnd) return TimeOfField(field);
  }
  const std::int64_t sum = hours * 3600 + minutes * 60 + seconds;
  if (sum > std::numeric_limits<std::int32_t>::max()) return kNoTime;
  return static_cast<std::int32_t>(sum);
}

}  // namespace

double NumericValue(std::u16string_view text) {
  return LeadingNumber(text);
}

std::int32_t PostTime(std::u16string_view line) {
  return TimeOfLine(line);
}

#if defined(KELVORA_SSE2)
// 64 bytes of a line in four registers, and the bits of those equal to a byte.
struct Window64 {
  __m128i chunks[4];

  explicit Window64(const char* from) {
    for (int i = 0; i < 4; ++i) {
      chunks[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
    }
  }
  std::uint64_t Mask(char c) const {
    // Written out: a loop here is not unrolled at -O2, and this runs a few times a line.
    const __m128i wanted = _mm_set1_epi8(c);
    auto bits = [&](int i) {
      return static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunks[i], wanted))));
    };
    return bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
  }
};

// The clock "12:34:56", or "12:34:56.07" as boards write it today, at `clock`, followed by a
// space or by the end of the field (`room` bytes are left in it, and in the window): the most
// common clocks of all, checked and read as one word and the hundredths.
bool UsualClock(const char* clock, int room, std::int32_t& time) {
  if (room < 8) return false;
  int hundredths = 0;
  if (room > 8 && clock[8] != ' ') {
    if (clock[8] != '.' || room < 11 || (room > 11 && clock[11] != ' ')) return false;
    const unsigned tens = static_cast<unsigned char>(clock[9]) - unsigned{'0'};
    const unsigned units = static_cast<unsigned char>(clock[10]) - unsigned{'0'};
    if (tens > 9 || units > 9) return false;
    hundredths = static_cast<int>(tens * 10 + units);
  }
  std::uint64_t word = 0;
  std::memcpy(&word, clock, 8);
  // Bytes 0-1, 3-4 and 6-7 digits, bytes 2 and 5 ":". A digit's high half is 3, and adding 6
  // to its low half stays below 16 only for 0 to 9.
  constexpr std::uint64_t kShape = 0xF0F0FFF0F0FFF0F0ULL;
  constexpr std::uint64_t kClock = 0x30303A30303A3030ULL;
  if ((word & kShape) != kClock || ((word + 0x0606000606000606ULL) & kShape) != kClock) {
    return false;
  }
  // Each pair's tens times ten plus its units lands in the byte of its tens: no byte carries.
  const std::uint64_t digits = word & 0x0F0F000F0F000F0FULL;
  const std::uint64_t pairs = digits * 10 + (digits >> 8);
  time = static_cast<std::int32_t>((pairs & 0xFF) * 3600 + (pairs >> 24 & 0xFF) * 60 +
                                   (pairs >> 48 & 0xFF));
  // To the nearest second, a half to the even one, as the general reading rounds the sum;
  // without a branch, as hundredths are as often above a half as below.
  time += static_cast<std::int32_t>(hundredths > 50) |
          (static_cast<std::int32_t>(hundredths == 50) & (time & 1));
  return true;
}
#endif

// The time of a line whose three first fields lie in its first 64 bytes and whose clock is the
// usual "12:34:56" or "12:34" (hours of one or two digits), found from bit masks of those bytes
// in one pass; false for any other line, which then goes the general way.
bool UsualLineTime(std::string_view line, std::int32_t& time) {
#if defined(KELVORA_SSE2)
  static const char kLead = EncodeCp932(u"削")[0];
  char padded[64];
  const char* bytes = line.data();
  if (line.size() < 64) {
    std::memset(padded, 0, sizeof padded);  // a NUL is none of the bytes looked for
    std::memcpy(padded, line.data(), line.size());
    bytes = padded;
  }
  const Window64 window(bytes);
  // The first three "<>": the "<" that a ">" follows (the 64th byte's is not looked at, as
  // the byte after it is not in the window).
  std::uint64_t separators = window.Mask('<') & (window.Mask('>') >> 1);
  separators &= separators - 1;  // from the second on
  const std::uint64_t third = separators & (separators - 1);
  if (third == 0) return false;  // the third field may run past the window
  const int fieldStart = std::countr_zero(separators) + 2;
  const int fieldEnd = std::countr_zero(third);
  const std::uint64_t field =
      fieldEnd == fieldStart ? 0 : (~0ULL >> (64 - (fieldEnd - fieldStart))) << fieldStart;
  const std::uint64_t spaces = window.Mask(' ') & field;
  if (spaces != 0 && (window.Mask(kLead) & field) == 0) {
    const int at = std::countr_zero(spaces) + 1;
    if (UsualClock(bytes + at, fieldEnd - at, time)) return true;
  }
  if ((window.Mask(':') & field) == 0) {
    time = kNoTime;
    return true;
  }
  if ((window.Mask(kLead) & field) != 0 || spaces == 0) return false;
  // The clock: hours of one or two digits, ":", two digits, and maybe ":" and two digits more,
  // then a space or the end of the field: nine bytes at most, read up to the field's end and
  // taken as spaces past it.
  const int at = std::countr_zero(spaces) + 1;
  unsigned char clock[9];
  for (int i = 0; i < 9; ++i) {
    clock[i] = at + i < fieldEnd ? static_cast<unsigned char>(bytes[at + i]) : ' ';
  }
  auto digit = [&](int i) { return static_cast<unsigned>(clock[i]) - '0'; };
  const int wide = digit(1) <= 9 ? 1 : 0;  // two digits of hours
  if (digit(0) > 9 || clock[1 + wide] != ':' || digit(2 + wide) > 9 || digit(3 + wide) > 9) {
    return false;
  }
  const int hours = static_cast<int>(wide ? digit(0) * 10 + digit(1) : digit(0));
  const int minutes = static_cast<int>(digit(2 + wide) * 10 + digit(3 + wide));
  int seconds = 0;
  int next = 4 + wide;
  if (clock[next] == ':') {
    if (digit(next + 1) > 9 || digit(next + 2) > 9) return false;
    seconds = static_cast<int>(digit(next + 1) * 10 + digit(next + 2));
    next += 3;
  }
  if (next < 9 && clock[next] != ' ') return false;
  time = hours * 3600 + minutes * 60 + seconds;
  return true;
#else
  (void)line;
  (void)time;
  return false;
#endif
}

std::int32_t PostTimeOfBytes(std::string_view line) {
  std::int32_t time = 0;
  if (UsualLineTime(line, time)) return time;
  const char* end = line.data() + line.size();
  const char* first = FindSeparator(line.data(), end);
  if (first == end) return kNoTime;
  const char* second = FindSeparator(first + 2, end);
  if (second == end) return kNoTime;
  static const char kLead = EncodeCp932(u"削")[0];
  const char* field = second + 2;
  FieldMarks marks;
  const char* fieldEnd = FindSeparator(field, end, &marks, kLead);
  return TimeOfBytesField(View<char>(field, static_cast<std::size_t>(fieldEnd - field)), marks);
}

void LongLineTimer::Feed(std::string_view piece) {
  while (!piece.empty() && !done_) {
    // A "<>" may be cut between two pieces: its "<" ends the one, its ">" starts the next.
    const bool joined = pendingLess_ && piece.front() == '>';
    pendingLess_ = false;
    std::size_t at = joined ? 0 : piece.find("<>");
    if (separators_ < 2) {
      if (at == std::string_view::npos) {
        pendingLess_ = piece.back() == '<';
        return;
      }
      ++separators_;
      piece.remove_prefix(joined ? 1 : at + 2);
      continue;
    }
    if (joined) {
      field_.pop_back();  // the "<" was taken as part of the field
      done_ = true;
      return;
    }
    field_.append(piece.substr(0, at));
    if (at != std::string_view::npos) {
      done_ = true;
      return;
    }
    pendingLess_ = piece.back() == '<';
    if (field_.size() > kMaxField) {
      tooLong_ = done_ = true;
      std::string().swap(field_);
    }
    return;
  }
}

std::int32_t LongLineTimer::Finish() const {
  if (separators_ < 2 || tooLong_) return kNoTime;
  return TimeOfField(View<char>(field_));
}

}  // namespace kelvora
