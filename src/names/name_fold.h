#pragma once

// Names as voters write them, folded to one form so that ordinary slips of the keyboard still
// name the same entrant: full-width ASCII (U+FF01-U+FF5E) becomes ASCII, "〜" becomes "~",
// half-width katakana becomes full-width with a following voiced or semi-voiced mark joined
// ("ｶﾞ" -> "ガ"), ASCII letters become lower case, and every half- and full-width space goes.
// Nothing else changes: the fold never makes two different full-width names equal.

#include <string>
#include <string_view>

namespace kelvora {

std::u16string FoldName(std::u16string_view name);

// True for the spaces a name is trimmed of and that folding removes: U+0020 and U+3000.
constexpr bool IsNameSpace(char16_t c) {
  return c == u' ' || c == u'\u3000';
}

}  // namespace kelvora
