/*
 * Matches the names of single posts, puts the posts of all logs into one time order and decides
 * them in one forward pass. MatchPost comes first, as it fills the entrant count and ID hash used
 * later. MostMatchedDate and Decide then rely on the order InTimeOrder gives. The list holds
 * pointers into the logs' vectors, which must not grow or go away while it is in use; Decide
 * writes its results through them.
 */
#include "extract/post_decision.h"

#include <algorithm>
#include <unordered_map>

namespace kelvora::extract {
namespace {

bool Names(const DecidedPost& decided, std::int32_t entrant) {
  for (const WrittenName& name : decided.post.names) {
    if (name.match.entrant == entrant) return true;
  }
  return false;
}

// Whether `more` names every entrant of `fewer` and at least one other.
bool StrictSuperset(const DecidedPost& more, const DecidedPost& fewer) {
  // A post with no more distinct entrants than the other cannot be a strict superset, which spares
  // the search. {1, 2} against {1} passes; {2, 3} against {1} passes here but fails below.
  if (more.entrants <= fewer.entrants) return false;
  bool all = true;
  ForEachEntrant(fewer,
                 [&](std::int32_t entrant, std::size_t) { all = all && Names(more, entrant); });
  return all;
}

}  // namespace

DecidedPost MatchPost(Post post, const NameMatcher& matcher) {
  DecidedPost entry;
  for (WrittenName& name : post.names) {
    NameMatch& match = name.match;
    if (name.form == NameForm::kName) {
      match = matcher.Match(name.text);
    } else {
      match.kind = name.form == NameForm::kEmpty ? Kind::kEmpty : Kind::kBroken;
    }
    if (match.entrant < 0) continue;
    // Only the first name for an entrant is marked, so repeats add no vote: names meaning A, B, A
    // are marked true, true, false and give 2 entrants.
    match.first = true;
    for (const WrittenName& before : post.names) {
      if (&before == &name) break;
      if (before.match.entrant == match.entrant) match.first = false;
    }
    entry.entrants += match.first;
  }
  // The hash is taken before the move below, which leaves post.id unspecified.
  entry.idHash = std::hash<std::string>()(post.id);
  entry.post = std::move(post);
  return entry;
}

namespace {

// The counted post of each ID, in a flat table of post positions found by the ID's hash.
class CountedIds {
 public:
  explicit CountedIds(const PostList& posts) : posts_(posts) {
    // A power of two lets a mask stand for the modulo, and at least twice the number of posts
    // keeps half the slots empty, so a search always ends: 100 posts get 256 slots.
    std::size_t size = 16;
    while (size < posts.size() * 2) size *= 2;
    slots_.assign(size, kEmpty);
  }

  // The slot of the post's ID: holding its counted post, or kEmpty.
  std::size_t& Slot(const DecidedPost& post) {
    const std::size_t mask = slots_.size() - 1;
    // Linear probing, wrapping at the end of the table. The ID itself is compared as well, since
    // different IDs can share a hash. The caller may write a position through the returned
    // reference.
    for (std::size_t at = post.idHash & mask;; at = (at + 1) & mask) {
      const std::size_t held = slots_[at];
      if (held == kEmpty ||
          (posts_[held]->idHash == post.idHash && posts_[held]->post.id == post.post.id)) {
        return slots_[at];
      }
    }
  }

  // Only a hint to the processor; leaving it out changes no result.
  void Prefetch(const DecidedPost& post) const {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(&slots_[post.idHash & (slots_.size() - 1)]);
#else
    (void)post;
#endif
  }

  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

 private:
  const PostList& posts_;
  std::vector<std::size_t> slots_;
};

}  // namespace

PostList InTimeOrder(std::vector<std::vector<DecidedPost>>& logs) {
  // Sorted as small keys, so that the posts themselves are never moved.
  struct Order {
    std::int32_t date;
    std::int32_t clock;
    std::int32_t log;
    std::int32_t index;
    DecidedPost* post;
  };
  std::size_t count = 0;
  for (const std::vector<DecidedPost>& log : logs) count += log.size();
  std::vector<Order> order;
  order.reserve(count);
  for (std::size_t log = 0; log < logs.size(); ++log) {
    for (DecidedPost& decided : logs[log]) {
      const Post& post = decided.post;
      order.push_back({post.date, post.clock, post.log, post.index, &decided});
    }
  }
  // Log and line index settle equal times, so the order is the same on every run although
  // std::sort is not stable. A missing clock is negative and therefore sorts first within its
  // date.
  std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.clock != b.clock) return a.clock < b.clock;
    if (a.log != b.log) return a.log < b.log;
    return a.index < b.index;
  });
  PostList posts;
  posts.reserve(order.size());
  for (const Order& o : order) posts.push_back(o.post);
  return posts;
}

std::optional<std::int32_t> MostMatchedDate(const PostList& posts) {
  // The posts are in date order: each date's posts follow one another.
  std::vector<std::pair<std::int32_t, std::int64_t>> counts;
  for (std::size_t i = 0; i < posts.size(); ++i) {
    PrefetchAhead(posts, i);
    const DecidedPost* post = posts[i];
    if (post->entrants == 0) continue;
    // Comparing with the last date alone is enough only because the list is sorted; unsorted posts
    // would split a date into several counts.
    if (counts.empty() || counts.back().first != post->post.date) {
      counts.emplace_back(post->post.date, 0);
    }
    ++counts.back().second;
  }
  std::optional<std::int32_t> best;
  std::int64_t most = 0;
  for (const auto& [date, count] : counts) {
    // A strict comparison keeps the earlier date of a tie. With no post naming an entrant, `best`
    // stays empty.
    if (count > most) best = date, most = count;
  }
  return best;
}

std::uint8_t ClockFlags(const Post& post) {
  // 10:00:59.5 has clock 36059 and runTime 36060, which is 10:01:00: rounded up, and 36059 % 3600
  // is 59, so it gets the rounding flag. Any other difference between the two times gets the form
  // flag.
  const bool roundedUp = post.halfOrMore && post.runTime == post.clock + 1;
  if (post.runTime != post.clock && !roundedUp) return kClockFormFlag;
  // The rows change at H:01:00: a clock of H:00:59.5 or later is counted an hour later.
  return roundedUp && post.clock % 3600 == 59 ? kRoundingFlag : 0;
}

void Decide(const PostList& posts, const DecideRules& rules) {
  CountedIds countedOfId(posts);
  std::unordered_map<std::u16string, std::string> idOfCode;  // a counted post's code -> ID
  for (std::size_t i = 0; i < posts.size(); ++i) {
    PrefetchAhead(posts, i);
    // Four ahead, the post was itself asked for four steps earlier by PrefetchAhead, so reading
    // its hash should seldom wait.
    if (i + 4 < posts.size()) countedOfId.Prefetch(*posts[i + 4]);
    DecidedPost& decided = *posts[i];
    const Post& post = decided.post;
    // The order of the tests decides which reason a post gets. A post that fails one leaves both
    // tables alone, so its ID and code remain free for a later post.
    auto result = [&]() -> Kind {
      if (post.date != rules.date) return Kind::kDate;
      if (post.clock < 0) return Kind::kNoClock;
      if (post.clock < rules.open) return Kind::kBeforeOpen;
      // The clock has no fraction, so 23:00:59.5 still meets a close of 23:00:59.
      if (post.clock > rules.close) return Kind::kAfterClose;
      if (post.voter == Voter::kHidden) return Kind::kHiddenId;
      if (post.voter == Voter::kNone) return Kind::kNoId;
      if (rules.codes && post.codes != 1) return Kind::kNoCode;
      if (rules.codes) {
        // A voter's own code again is a matter of re-voting, decided below.
        const auto used = idOfCode.find(post.code);
        if (used != idOfCode.end() && used->second != post.id) return Kind::kCodeReused;
      }
      if (decided.entrants == 0) return Kind::kNoVote;
      // This comes before the superset test, which needs at least two entrants, so with perPost 1
      // no post is ever replaced.
      if (decided.entrants > rules.perPost) {
        return Kind::kTooMany;
      }
      const std::size_t counted = countedOfId.Slot(decided);
      if (counted == CountedIds::kEmpty) return Kind::kCounted;
      DecidedPost& earlier = *posts[counted];
      if (rules.revote == Revote::kSuperset && StrictSuperset(decided, earlier)) {
        // Flags belong to counted posts, so the replaced one loses its own.
        earlier.result = Kind::kReplaced;
        earlier.flags = 0;
        return Kind::kCounted;
      }
      return Kind::kRevote;
    }();
    decided.result = result;
    if (result != Kind::kCounted) continue;
    decided.flags = ClockFlags(post);
    // A first post fills the empty slot and a superset takes over the earlier one's, so later
    // posts are compared with the post that counts now.
    countedOfId.Slot(decided) = i;
    // A replaced post's code stays tied to its ID, so another voter still cannot use it.
    if (rules.codes) idOfCode.emplace(post.code, post.id);
  }
}

}  // namespace kelvora::extract
