#include "extract/post_decision.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kelvora::extract {
namespace {

// Whether `more` holds every entrant of `fewer` and at least one other.
bool StrictSuperset(const std::vector<std::int32_t>& more, const std::vector<std::int32_t>& fewer) {
  if (more.size() <= fewer.size()) return false;
  for (const std::int32_t entrant : fewer) {
    if (std::find(more.begin(), more.end(), entrant) == more.end()) return false;
  }
  return true;
}

}  // namespace

std::vector<DecidedPost> MatchPosts(std::vector<Post> posts, const NameMatcher& matcher) {
  std::sort(posts.begin(), posts.end(), [](const Post& a, const Post& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.clock != b.clock) return a.clock < b.clock;
    if (a.log != b.log) return a.log < b.log;
    return a.index < b.index;
  });
  std::vector<DecidedPost> decided;
  decided.reserve(posts.size());
  for (Post& post : posts) {
    DecidedPost& entry = decided.emplace_back();
    entry.matches.reserve(post.names.size());
    for (const WrittenName& name : post.names) {
      NameMatch match;
      if (name.form == NameForm::kName) {
        match = matcher.Match(name.text);
      } else {
        match.kind = name.form == NameForm::kEmpty ? Kind::kEmpty : Kind::kBroken;
      }
      if (match.entrant >= 0 && std::find(entry.entrants.begin(), entry.entrants.end(),
                                          match.entrant) == entry.entrants.end()) {
        entry.entrants.push_back(match.entrant);
      }
      entry.matches.push_back(match);
    }
    entry.post = std::move(post);
  }
  return decided;
}

std::optional<std::int32_t> MostMatchedDate(const std::vector<DecidedPost>& posts) {
  std::map<std::int32_t, std::int64_t> counts;
  for (const DecidedPost& post : posts) {
    if (!post.entrants.empty()) ++counts[post.post.date];
  }
  std::optional<std::int32_t> best;
  std::int64_t most = 0;
  for (const auto& [date, count] : counts) {
    if (count > most) best = date, most = count;
  }
  return best;
}

std::uint8_t ClockFlags(const Post& post) {
  const bool roundedUp = post.halfOrMore && post.runTime == post.clock + 1;
  if (post.runTime != post.clock && !roundedUp) return kClockFormFlag;
  // The rows change at H:01:00: a clock of H:00:59.5 or later is counted an hour later.
  return roundedUp && post.clock % 3600 == 59 ? kRoundingFlag : 0;
}

void Decide(std::vector<DecidedPost>& posts, const DecideRules& rules) {
  std::unordered_map<std::u16string, std::size_t> countedOfId;  // -> its counted post
  std::unordered_map<std::u16string, std::u16string> idOfCode;  // a counted post's code -> ID
  for (std::size_t i = 0; i < posts.size(); ++i) {
    DecidedPost& decided = posts[i];
    const Post& post = decided.post;
    auto result = [&]() -> Kind {
      if (post.date != rules.date) return Kind::kDate;
      if (post.clock < 0) return Kind::kNoClock;
      if (post.clock < rules.open) return Kind::kBeforeOpen;
      if (post.clock > rules.close) return Kind::kAfterClose;
      if (post.voter == Voter::kHidden) return Kind::kHiddenId;
      if (post.voter == Voter::kNone) return Kind::kNoId;
      if (rules.codes && post.codes != 1) return Kind::kNoCode;
      if (rules.codes) {
        // A voter's own code again is a matter of re-voting, decided below.
        const auto used = idOfCode.find(post.code);
        if (used != idOfCode.end() && used->second != post.id) return Kind::kCodeReused;
      }
      if (decided.entrants.empty()) return Kind::kNoVote;
      if (decided.entrants.size() > static_cast<std::size_t>(rules.perPost)) {
        return Kind::kTooMany;
      }
      const auto counted = countedOfId.find(post.id);
      if (counted == countedOfId.end()) return Kind::kCounted;
      DecidedPost& earlier = posts[counted->second];
      if (rules.revote == Revote::kSuperset && StrictSuperset(decided.entrants, earlier.entrants)) {
        earlier.result = Kind::kReplaced;
        earlier.flags = 0;
        return Kind::kCounted;
      }
      return Kind::kRevote;
    }();
    decided.result = result;
    if (result != Kind::kCounted) continue;
    decided.flags = ClockFlags(post);
    countedOfId[post.id] = i;
    if (rules.codes) idOfCode.emplace(post.code, post.id);
  }
}

}  // namespace kelvora::extract
