/*
 * Writes the extraction line of a control file and reads the number of votes per post back from
 * it. Both directions use the same prefix and suffix constants, so a change to the wording also
 * stops older control files from being understood, and they fall back to 1.
 */
#include "check/per_post.h"

#include <optional>

#include "platform/cp932.h"
#include "platform/decimal_text.h"
#include "run/control_lines.h"

namespace kelvora::check {
namespace {

constexpr std::u16string_view kPerPostPrefix = u"1レス";
constexpr std::u16string_view kPerPostSuffix = u"票";
constexpr int kMostPerPost = 32767;

}  // namespace

// perPost has to be from 1 to 32767, or PerPostOfLine will not read the line back.
std::u16string ExtractionLine(std::u16string_view date, std::u16string_view open,
                              std::u16string_view close, int perPost) {
  std::u16string line(kExtractionPrefix);
  line += date;
  line += u' ';
  line += open;
  line += u'～';
  line += close;
  line += u' ';
  line += kPerPostPrefix;
  line += ToDecimal(perPost);
  line += kPerPostSuffix;
  return line;
}

std::optional<int> PerPostOfLine(std::u16string_view line) {
  if (!line.starts_with(kExtractionPrefix) || !line.ends_with(kPerPostSuffix)) return std::nullopt;
  line.remove_suffix(kPerPostSuffix.size());
  // Takes the last match, so that what follows it is the number alone, now that the suffix is
  // gone.
  const std::size_t at = line.rfind(kPerPostPrefix);
  if (at == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view digits = line.substr(at + kPerPostPrefix.size());
  // Five digits reach at most 99999, so the sum below cannot overflow before the range is tested.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < 1 || value > kMostPerPost) return std::nullopt;
  return value;
}

int PerPostOfControlFile(TextFiles& files, std::u16string_view path) {
  std::unique_ptr<TextReader> reader = files.OpenTextFile(path);
  if (!reader) return 1;
  for (int line = 1; !reader->AtEndOfStream(); ++line) {
    const std::u16string text = DecodeCp932(reader->ReadLineBytes());
    // The first three lines still have to be read to get past them.
    if (line <= 3) continue;
    if (IsCharacterLine(text)) break;
    if (const std::optional<int> perPost = PerPostOfLine(text)) return *perPost;
  }
  return 1;
}

}  // namespace kelvora::check
