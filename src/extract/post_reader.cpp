/*
 * Turns one raw CP932 log line into a Post in stages that go from cheap to costly. Read drives
 * them: it cuts the line at its "<>" separators, tests the third field's bytes for a date,
 * searches the body's bytes for traces of an opener, and then decodes the body and looks for
 * names. The third field is decoded last, once a name has been found. LineShape is filled on the
 * way, so the caller learns what the line was even when no post comes back.
 */
#include "extract/post_reader.h"

#include <regex>

#include "check/date_digits.h"
#include "extract/body_text.h"
#include "logs/post_time.h"
#include "platform/cp932.h"

namespace kelvora::extract {
namespace {

using check::Digits;
using check::IsDigit;

// The date a third field begins with, after blanks ("2026/01/18", "26/1/18", a two-digit year
// read as 20xx): YYYYMMDD and where it ends.
template <class Char>
std::optional<std::int32_t> LeadingDate(std::basic_string_view<Char> field, std::size_t& end) {
  const std::optional<check::WrittenDate> date = check::DateAt(field, check::SkipBlanks(field));
  if (!date) return std::nullopt;
  end = date->end;
  // 26/1/18 gives (2000 + 26) * 10000 + 1 * 100 + 18 = 20260118, so later dates are larger
  // numbers.
  return (date->shortYear ? 2000 + date->year : date->year) * 10000 + date->month * 100 + date->day;
}

// The positions of the first four "<>" of a line (npos where there are fewer).
struct Separators {
  std::size_t at[4];
};
Separators FindSeparators(std::string_view line) {
  Separators found;
  std::size_t from = 0;
  for (std::size_t& at : found.at) {
    // After a failed search from stays npos and the remaining positions become npos too. Searching
    // bytes is enough: the second byte of a CP932 character is 0x40 or above, so it is never "<"
    // or ">".
    at = from == std::string_view::npos ? from : line.find("<>", from);
    from = at == std::string_view::npos ? at : at + 2;
  }
  return found;
}

// start must be a separator that was found, since npos + 2 would wrap round to 1. An end of npos
// lets the field run to the end of the line.
std::string_view FieldBetween(std::string_view line, std::size_t start, std::size_t end) {
  return line.substr(start + 2, end == std::string_view::npos ? end : end - start - 2);
}

// "<" (0x3C) becomes 0x3C - 0x21 + 0xFF01 = 0xFF1C. Characters outside "!" to "~" come back
// unchanged, which the constructor takes to mean that there is no second form.
char16_t FullWidth(char16_t c) {
  return c >= u'!' && c <= u'~' ? static_cast<char16_t>(c - u'!' + 0xFF01) : c;
}

std::wstring Wide(std::u16string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if constexpr (sizeof(wchar_t) >= 4) {
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        // Joins a surrogate pair so that the pattern sees one character: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. A lone surrogate passes through as it is, and Narrow reverses
        // the join.
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      }
    }
    wide.push_back(static_cast<wchar_t>(c));
  }
  return wide;
}

std::u16string Narrow(std::wstring_view wide) {
  std::u16string text;
  text.reserve(wide.size());
  for (const wchar_t w : wide) {
    const auto c = static_cast<std::uint32_t>(w);
    if (c >= 0x10000) {
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
  }
  return text;
}

}  // namespace

struct PostReader::Code {
  std::wregex pattern;
};

PostReader::PostReader(std::u16string_view open, std::u16string_view close,
                       std::u16string_view codePattern)
    : finder_(open, close) {
  if (!codePattern.empty()) {
    code_ = std::make_unique<Code>(Code{std::wregex(Wide(codePattern), std::regex::ECMAScript)});
  }
  // An opener's first character reaches a prepared body as itself, its full-width form or an
  // entity; "<" is always a tag's start in a log but for one left open at the end.
  const char16_t first = open.empty() ? u'<' : open[0];
  // A numeric reference can spell any character, so this needle is there whatever the opener is.
  needles_ = {"&#"};
  if (first == u'<') {
    needles_.push_back("&lt;");
  } else if (first == u'>') {
    needles_.push_back("&gt;");
  } else if (first == u'"') {
    needles_.push_back("&quot;");
  }
  // A "<" needle would match nearly any body with a tag in it, so it is left out and MayHoldOpener
  // tests for an unclosed one instead.
  if (first != u'<') needles_.push_back(EncodeCp932(std::u16string(1, first)));
  if (FullWidth(first) != first)
    needles_.push_back(EncodeCp932(std::u16string(1, FullWidth(first))));
}

// Defaulted here and not in the header because unique_ptr needs the complete Code to delete it.
PostReader::~PostReader() = default;
PostReader::PostReader(PostReader&&) noexcept = default;

// A wrong yes costs one decoding, but a wrong no makes Read drop the post and its names. Any
// further way of writing the opener that PrepareBody resolves needs a needle too.
bool PostReader::MayHoldOpener(std::string_view body) const {
  for (const std::string& needle : needles_) {
    if (body.find(needle) != std::string_view::npos) return true;
  }
  // A "<" after the last ">" is no tag and stays in the body.
  const std::size_t less = body.rfind('<');
  // "a<br>b" gives no, as its last ">" follows its last "<"; "a<br>b<<" gives yes.
  return less != std::string_view::npos &&
         (body.rfind('>') == std::string_view::npos || body.rfind('>') < less);
}

std::optional<PostReader::Field3> PostReader::ReadThirdField(std::u16string_view field) {
  Field3 read;
  std::size_t dateEnd = 0;
  const std::optional<std::int32_t> date = LeadingDate(field, dateEnd);
  if (!date) return std::nullopt;
  read.date = *date;
  // Anything from "BE:" on (the poster's account) is not looked at.
  field = field.substr(0, field.find(u"BE:"));
  for (std::size_t at = dateEnd; at < field.size(); ++at) {
    // A clock starts at the first digit of a run, so the 12:34:56 inside 112:34:56 is not taken.
    // Looking back one place is possible because the date lies before at.
    if (!IsDigit(field[at]) || IsDigit(field[at - 1])) continue;
    int hours = 0, minutes = 0, seconds = 0;
    const std::size_t h = Digits(field, at, 2, hours);
    std::size_t end = at + h;
    if (end >= field.size() || field[end] != u':' || Digits(field, end + 1, 2, minutes) != 2) {
      continue;
    }
    end += 3;
    if (end >= field.size() || field[end] != u':' || Digits(field, end + 1, 2, seconds) != 2) {
      continue;
    }
    end += 3;
    if (end < field.size() && IsDigit(field[end])) continue;
    if (hours <= 23 && minutes <= 59 && seconds <= 59) {
      // 12:34:56.78 gives 43200 + 2040 + 56 = 45296, and its first decimal, 7, sets halfOrMore. A
      // clock out of range, such as 25:00:00, leaves clock at -1 and still ends the search.
      read.clock = hours * 3600 + minutes * 60 + seconds;
      read.halfOrMore = end + 1 < field.size() && field[end] == u'.' && field[end + 1] >= u'5' &&
                        field[end + 1] <= u'9';
    }
    break;  // only the first clock is the post's
  }
  if (const std::size_t id = field.find(u"ID:"); id != std::u16string_view::npos) {
    std::u16string_view text = field.substr(id + 3);
    // The ID ends at the next space or at the end of the field. If nothing is left, or only "●"
    // stood there, voter stays kNone; a hidden ID still keeps its text in id.
    text = text.substr(0, text.find(u' '));
    if (text.ends_with(u'●')) text.remove_suffix(1);
    if (text.starts_with(u"???")) {
      read.voter = Voter::kHidden;
    } else if (!text.empty()) {
      read.voter = Voter::kId;
    }
    read.id = text;
  }
  return read;
}

std::vector<WrittenName> PostReader::Names(std::u16string_view field, int& codes,
                                           std::u16string& code) const {
  std::u16string body = PrepareBody(field);
  codes = 0;
  if (code_) {
    const std::wstring wide = Wide(body);
    std::wstring rest;
    std::size_t kept = 0;
    for (std::wsregex_iterator match(wide.begin(), wide.end(), code_->pattern), end; match != end;
         ++match) {
      // A pattern that can match nothing would otherwise count a code at places where there is
      // none.
      if (match->length(0) == 0) continue;
      if (++codes == 1) code = Narrow(match->str(0));
      // Copies the text between the previous match and this one. With the code "[X]", "ab[X]cd"
      // becomes "abcd": the sides are joined, and names are looked for in the joined text.
      rest.append(wide, kept, static_cast<std::size_t>(match->position(0)) - kept);
      kept = static_cast<std::size_t>(match->position(0) + match->length(0));
    }
    if (codes > 0) {
      rest.append(wide, kept);
      body = Narrow(rest);
    }
  }
  return finder_.Find(body);
}

std::optional<Post> PostReader::Read(std::string_view line, LineShape& shape) const {
  shape = {};
  const Separators separators = FindSeparators(line);
  if (separators.at[1] == std::string_view::npos) return std::nullopt;
  const std::string_view third = FieldBetween(line, separators.at[1], separators.at[2]);
  std::size_t dateEnd = 0;
  shape.dated = LeadingDate(third, dateEnd).has_value();
  if (separators.at[2] != std::string_view::npos) {
    std::size_t fourthEnd = 0;
    shape.datedFourth =
        LeadingDate(FieldBetween(line, separators.at[2], separators.at[3]), fourthEnd).has_value();
  }
  if (!shape.dated) {
    // Encoded once, so that lines without a date can be searched as bytes without decoding them.
    static const std::string kDeleted = EncodeCp932(u"削除");
    static const std::string kAbone = EncodeCp932(u"あぼーん");
    shape.deleted = third.find(kDeleted) != std::string_view::npos ||
                    third.find(kAbone) != std::string_view::npos;
    return std::nullopt;
  }
  shape.post = separators.at[2] != std::string_view::npos;  // four fields or more
  if (!shape.post) return std::nullopt;
  const std::string_view body = FieldBetween(line, separators.at[2], separators.at[3]);
  if (!MayHoldOpener(body)) return std::nullopt;
  Post post;
  post.names = Names(DecodeCp932(body), post.codes, post.code);
  if (post.names.empty()) return std::nullopt;
  // Used below without a test, relying on the date that LeadingDate found in the bytes of this
  // same field. log and index keep their defaults here.
  std::optional<Field3> field = ReadThirdField(DecodeCp932(third));
  post.date = field->date;
  post.clock = field->clock;
  post.halfOrMore = field->halfOrMore;
  post.voter = field->voter;
  post.id = EncodeCp932(field->id);
  post.runTime = PostTimeOfBytes(line);
  return post;
}

}  // namespace kelvora::extract
