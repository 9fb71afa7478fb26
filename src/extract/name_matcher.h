#pragma once

// Which entrant a written name means, by the first step that gives exactly one: the name
// itself, one alias (flag 別名), or the name or an alias after folding (flag 表記ゆれ; see
// names/name_fold.h). Two entrants at a step make the name 曖昧; none at any step, 名簿外.
// There is no matching of parts of names: "咲" never means "咲夜".

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "extract/extract_kinds.h"
#include "extract/skeleton.h"

namespace kelvora::extract {

// Looks texts up without making a string of them.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const {
    return std::hash<std::u16string_view>()(text);
  }
};
template <class Value>
using TextMap = std::unordered_map<std::u16string, Value, TextHash, std::equal_to<>>;

// Safe to use from several threads at once.
class NameMatcher {
 public:
  // `strict`: a name found only after folding is not counted (its kind is 表記ゆれ).
  NameMatcher(const std::vector<Entrant>& entrants, bool strict);
  NameMatch Match(std::u16string_view written) const;

 private:
  TextMap<std::int32_t> names_;
  TextMap<std::int32_t> aliases_;
  // Folded name or alias -> the entrants it folds from, each once.
  TextMap<std::vector<std::int32_t>> folded_;
  bool strict_;
};

}  // namespace kelvora::extract
