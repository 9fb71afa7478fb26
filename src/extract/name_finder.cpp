/*
 * Cuts a body into lines and collects the text after each opener up to the next closer. Find
 * drives the search through FindMarker, which screens on the first character and leaves the rest
 * to MatchesAt. Both markers must hold at least one character, since the first is read unchecked.
 */
#include "extract/name_finder.h"

#include "names/name_fold.h"

namespace kelvora::extract {
namespace {

// The full-width form of a printable ASCII character, or the character itself.
char16_t FullWidth(char16_t c) {
  // '<' (0x3C) becomes 0xFF1C. A character that is already full-width stays as it is, so a marker
  // given in full width matches only that form.
  return c >= u'!' && c <= u'~' ? static_cast<char16_t>(c - u'!' + 0xFF01) : c;
}

}  // namespace

// The result is a view into the caller's text and must not outlive it; spaces alone give an empty
// view.
std::u16string_view TrimName(std::u16string_view text) {
  while (!text.empty() && IsNameSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNameSpace(text.back())) text.remove_suffix(1);
  return text;
}

NameFinder::NameFinder(std::u16string_view open, std::u16string_view close)
    : open_(open), close_(close) {}

bool NameFinder::MatchesAt(std::u16string_view text, std::size_t at, std::u16string_view marker) {
  // `at` must not lie past the end, or the unsigned subtraction would wrap.
  if (text.size() - at < marker.size()) return false;
  for (std::size_t k = 0; k < marker.size(); ++k) {
    const char16_t c = text[at + k];
    // Each character is compared on its own, so one marker may mix both widths.
    if (c != marker[k] && c != FullWidth(marker[k])) return false;
  }
  return true;
}

std::size_t NameFinder::FindMarker(std::u16string_view text, std::size_t from,
                                   std::u16string_view marker) const {
  const char16_t first = marker[0];
  const char16_t firstWide = FullWidth(first);
  for (std::size_t at = from; at < text.size(); ++at) {
    if ((text[at] == first || text[at] == firstWide) && MatchesAt(text, at, marker)) return at;
  }
  return std::u16string_view::npos;
}

bool NameFinder::HasOpener(std::u16string_view body) const {
  return FindMarker(body, 0, open_) != std::u16string_view::npos;
}

std::vector<WrittenName> NameFinder::Find(std::u16string_view body) const {
  std::vector<WrittenName> names;
  std::size_t lineStart = 0;
  // An empty body is one empty line; after the last line lineStart is size + 1, which ends the
  // loop.
  while (lineStart <= body.size()) {
    std::size_t lineEnd = body.find(u'\n', lineStart);
    if (lineEnd == std::u16string_view::npos) lineEnd = body.size();
    const std::u16string_view line = body.substr(lineStart, lineEnd - lineStart);
    for (std::size_t at = FindMarker(line, 0, open_); at != std::u16string_view::npos;) {
      const std::size_t nameStart = at + open_.size();
      const std::size_t close = FindMarker(line, nameStart, close_);
      WrittenName& name = names.emplace_back();
      if (close == std::u16string_view::npos) {
        name.text = TrimName(line.substr(nameStart));
        // With no closer left, later openers on the line cannot be closed either: "<<a <<b" is one
        // broken name, "a <<b".
        name.form = NameForm::kBroken;
        break;
      }
      name.text = TrimName(line.substr(nameStart, close - nameStart));
      name.form = name.text.empty() ? NameForm::kEmpty : NameForm::kName;
      // The search goes on behind the closer, so an opener inside a name stays part of it:
      // "<<a<<b>>" gives "a<<b".
      at = FindMarker(line, close + close_.size(), open_);
    }
    lineStart = lineEnd + 1;
  }
  return names;
}

}  // namespace kelvora::extract
