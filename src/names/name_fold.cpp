/*
 * Folds a name in one left-to-right pass: each unit takes at most one width rule, then
 * lower-casing, so the result never outgrows the input. Half-width kana are looked up first, and
 * the two mark helpers then work on the full-width result.
 */
#include "names/name_fold.h"

#include <array>

namespace kelvora {
namespace {

// Full-width forms of U+FF61 (｡) to U+FF9F (ﾟ), in order.
constexpr std::array<char16_t, 0xFF9F - 0xFF61 + 1> kFullWidthKana = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};

constexpr char16_t kHalfVoiced = u'\uFF9E';      // ﾞ
constexpr char16_t kHalfSemiVoiced = u'\uFF9F';  // ﾟ

// The kana with the voiced or semi-voiced mark joined, or 0 when it takes none.
char16_t Voiced(char16_t kana) {
  constexpr std::u16string_view kPlusOne = u"カキクケコサシスセソタチツテトハヒフヘホ";
  // In Unicode the voiced form directly follows these kana: カ U+30AB gives ガ U+30AC. The three
  // below lack that neighbour and are mapped singly.
  if (kPlusOne.find(kana) != std::u16string_view::npos) return static_cast<char16_t>(kana + 1);
  if (kana == u'ウ') return u'ヴ';
  if (kana == u'ワ') return u'ヷ';
  if (kana == u'ヲ') return u'ヺ';
  return 0;
}

char16_t SemiVoiced(char16_t kana) {
  constexpr std::u16string_view kHa = u"ハヒフヘホ";
  // The semi-voiced form comes after the voiced one: ハ U+30CF, バ U+30D0, パ U+30D1.
  return kHa.find(kana) != std::u16string_view::npos ? static_cast<char16_t>(kana + 2) : 0;
}

}  // namespace

std::u16string FoldName(std::u16string_view name) {
  std::u16string folded;
  folded.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (IsNameSpace(c)) continue;
    if (c >= u'\uFF01' && c <= u'\uFF5E') {
      c = static_cast<char16_t>(c - 0xFF01 + 0x21);
    } else if (c == u'〜') {
      c = u'~';
    } else if (c >= u'\uFF61' && c <= u'\uFF9F') {
      c = kFullWidthKana[c - 0xFF61];
      // Only the very next unit counts as a mark; one that does not join stays and becomes a
      // separate ゛ or ゜ on its own turn.
      if (i + 1 < name.size()) {
        const char16_t mark = name[i + 1];
        const char16_t joined = mark == kHalfVoiced       ? Voiced(c)
                                : mark == kHalfSemiVoiced ? SemiVoiced(c)
                                                          : 0;
        if (joined != 0) {
          c = joined;
          ++i;
        }
      }
    }
    // Runs after the width step so that Ａ, U+FF21, first becomes A and then a.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    folded.push_back(c);
  }
  return folded;
}

}  // namespace kelvora
