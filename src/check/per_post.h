#pragma once

// The line a vote extraction writes after the key line of the control file it generates,
//   ；票の抽出 2026/01/18 0:00:00～23:00:59 1レス3票
// which tells the check how many entrants one post may name: the post of a counted vote then
// appears under up to that many characters without being 重複.

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_files.h"

namespace kelvora::check {

inline constexpr std::u16string_view kExtractionPrefix = u"；票の抽出 ";
// Every line an extraction writes for staff to read starts with this; a review line lists a post
// as "key-index" without ", ", to be moved onto a vote line by hand, so it is no slip.
inline constexpr char16_t kReviewLineMark = u'；';

std::u16string ExtractionLine(std::u16string_view date, std::u16string_view open,
                              std::u16string_view close, int perPost);
// N of a line written by ExtractionLine; nothing for any other line.
std::optional<int> PerPostOfLine(std::u16string_view line);
// N of the control file's extraction line (looked for from the 4th line up to the first
// character line), or 1 when it has none or cannot be read.
int PerPostOfControlFile(TextFiles& files, std::u16string_view path);

}  // namespace kelvora::check
