#include "logs/post_time.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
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

// Where the next "<>" starts in [from, to), or `to`. Sixteen places at a time where the
// processor has the instructions: a log is a million lines, most of their bytes skipped here.
const char* FindSeparator(const char* from, const char* to) {
#if defined(KELVORA_SSE2)
  const __m128i less = _mm_set1_epi8('<');
  const __m128i greater = _mm_set1_epi8('>');
  for (; to - from >= 17; from += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 1));
    const int mask =
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, less), _mm_cmpeq_epi8(next, greater)));
    if (mask != 0) return from + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; to - from >= 2; ++from) {
    if (from[0] == '<' && from[1] == '>') return from;
  }
  return to;
}

// What the usual reading of a third field needs to know of it, in one pass.
struct FieldMarks {
  bool colon = false;
  bool lead = false;            // a byte that may start "削"
  const char* space = nullptr;  // the first " "
};

FieldMarks MarksOf(const char* from, const char* to, char lead) {
  FieldMarks marks;
#if defined(KELVORA_SSE2)
  const __m128i colons = _mm_set1_epi8(':');
  const __m128i leads = _mm_set1_epi8(lead);
  const __m128i spaces = _mm_set1_epi8(' ');
  int colonMask = 0;
  int leadMask = 0;
  for (; to - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    colonMask |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colons));
    leadMask |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, leads));
    const int spaceMask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, spaces));
    if (marks.space == nullptr && spaceMask != 0) {
      marks.space = from + std::countr_zero(static_cast<unsigned>(spaceMask));
    }
  }
  marks.colon = colonMask != 0;
  marks.lead = leadMask != 0;
#endif
  for (; from < to; ++from) {
    marks.colon |= *from == ':';
    marks.lead |= *from == lead;
    if (*from == ' ' && marks.space == nullptr) marks.space = from;
  }
  return marks;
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

// The usual third field, "2004/01/09(金) 12:34:56 ID:..." or with "12:34", read in one pass;
// anything else (a fraction, a sign, blanks, a possible "削除") goes the general way, which
// gives the same time for the usual field too.
std::int32_t TimeOfBytesField(View<char> field) {
  static const char kLead = EncodeCp932(u"削")[0];
  const char* end = field.data() + field.size();
  const FieldMarks marks = MarksOf(field.data(), end, kLead);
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

std::int32_t PostTimeOfBytes(std::string_view line) {
  const char* end = line.data() + line.size();
  const char* first = FindSeparator(line.data(), end);
  if (first == end) return kNoTime;
  const char* second = FindSeparator(first + 2, end);
  if (second == end) return kNoTime;
  const char* field = second + 2;
  return TimeOfBytesField(View<char>(field, FindSeparator(field, end) - field));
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
