/*
 * Indexes the entrants by name, alias and folded form in the constructor, then answers each Match
 * from these tables without changing them. A result is the entrant's position in the vector given
 * to the constructor, or -1 with the reason as its kind.
 */
#include "extract/name_matcher.h"

#include <algorithm>

#include "names/name_fold.h"

namespace kelvora::extract {

NameMatcher::NameMatcher(const std::vector<Entrant>& entrants, bool strict) : strict_(strict) {
  auto fold = [&](std::u16string_view text, std::int32_t entrant) {
    std::vector<std::int32_t>& owners = folded_[FoldName(text)];
    // An entrant whose name and alias fold alike is one owner, so it does not become ambiguous
    // with itself.
    if (std::find(owners.begin(), owners.end(), entrant) == owners.end()) {
      owners.push_back(entrant);
    }
  };
  for (std::size_t i = 0; i < entrants.size(); ++i) {
    const auto entrant = static_cast<std::int32_t>(i);
    names_.emplace(entrants[i].name, entrant);
    fold(entrants[i].name, entrant);
    for (const std::u16string& alias : entrants[i].aliases) {
      aliases_.emplace(alias, entrant);
      fold(alias, entrant);
    }
  }
}

NameMatch NameMatcher::Match(std::u16string_view written) const {
  if (auto found = names_.find(written); found != names_.end()) return {found->second, 0};
  if (auto found = aliases_.find(written); found != aliases_.end()) {
    return {found->second, kAliasFlag};
  }
  const auto found = folded_.find(FoldName(written));
  if (found == folded_.end()) return {-1, 0, Kind::kUnlisted};
  // Tested before `strict_`, so a form shared by two entrants is reported as ambiguous in strict
  // mode too.
  if (found->second.size() > 1) return {-1, 0, Kind::kAmbiguous};
  if (strict_) return {-1, 0, Kind::kFoldedStrict};
  return {found->second.front(), kFoldedFlag};
}

}  // namespace kelvora::extract
