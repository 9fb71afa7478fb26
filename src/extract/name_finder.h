#pragma once

// The names written in a prepared body: the text between an opener and the next closer on the
// same line, trimmed of half- and full-width spaces. Every character of a marker may also be
// written in its full-width form ("＜＜春野＞＞", "<<春野＞＞"). An opener without a closer on
// its line is a broken vote whose name is the rest of the line; a closer without an opener is
// ordinary text (">>12" anchors).
//   markers "<<", ">>":  "<<春野>> と <<>>\n<<秋月"  ->  春野, (empty), 秋月 (broken)

#include <string>
#include <string_view>
#include <vector>

#include "extract/extract_kinds.h"

namespace kelvora::extract {

enum class NameForm : unsigned char {
  kName,    // between an opener and a closer, not empty
  kEmpty,   // nothing between them
  kBroken,  // no closer on the line
};

struct WrittenName {
  std::u16string text;
  NameForm form = NameForm::kName;
  NameMatch match;  // filled in when the names are matched
};

class NameFinder {
 public:
  NameFinder(std::u16string_view open, std::u16string_view close);

  std::vector<WrittenName> Find(std::u16string_view body) const;
  // Whether the body holds an opener at all: a post without one is no vote.
  bool HasOpener(std::u16string_view body) const;

 private:
  // Where the marker matches the text at `at`.
  static bool MatchesAt(std::u16string_view text, std::size_t at, std::u16string_view marker);
  std::size_t FindMarker(std::u16string_view text, std::size_t from,
                         std::u16string_view marker) const;

  std::u16string open_;
  std::u16string close_;
};

// The text trimmed of half- and full-width spaces at both ends.
std::u16string_view TrimName(std::u16string_view text);

}  // namespace kelvora::extract
