#pragma once

// Deciding every post that holds a marker, in time order (date and clock without its fraction,
// a post without a clock first, then key order on line 3, then index): the first rule that
// applies is its result (日付, 時刻なし, 開始前, 締切後, ID非表示, IDなし, コードなし, コード重複,
// 票なし, 多すぎ, 再投票), otherwise it is counted and each distinct entrant it names gets a vote.
// One vote per ID: the first valid post of an ID counts; a post that is not valid does not use
// up its vote. With Revote::kSuperset a later post naming every entrant of the counted one and
// more is counted instead, and the earlier becomes 置き換え.

#include <cstdint>
#include <optional>
#include <vector>

#include "extract/extract_kinds.h"
#include "extract/extract_options.h"
#include "extract/name_matcher.h"
#include "extract/post_reader.h"

namespace kelvora::extract {

struct DecidedPost {
  Post post;
  std::uint64_t idHash = 0;   // of post.id, for finding an ID's counted post quickly
  std::int32_t entrants = 0;  // the distinct entrants matched (the names marked first)
  Kind result = Kind::kCounted;
  std::uint8_t flags = 0;  // of a counted post: kRoundingFlag, kClockFormFlag
};

// Calls visit(entrant, name) for each distinct entrant the post names, with the position of the
// first name that names it, in order of writing.
template <class Visit>
void ForEachEntrant(const DecidedPost& decided, Visit visit) {
  for (std::size_t n = 0; n < decided.post.names.size(); ++n) {
    const NameMatch& match = decided.post.names[n].match;
    if (match.first) visit(match.entrant, n);
  }
}

// The post with its names matched.
DecidedPost MatchPost(Post post, const NameMatcher& matcher);

// The posts of every log in time order; the posts stay where they are.
using PostList = std::vector<DecidedPost*>;
// Asks the processor for a post that a pass over the list will soon reach: the posts lie in the
// order of their logs, and each is otherwise a wait for memory.
inline void PrefetchAhead(const PostList& posts, std::size_t i) {
  constexpr std::size_t kAhead = 8;
#if defined(__GNUC__) || defined(__clang__)
  if (i + kAhead < posts.size()) __builtin_prefetch(posts[i + kAhead]);
#else
  (void)posts;
  (void)i;
#endif
}
PostList InTimeOrder(std::vector<std::vector<DecidedPost>>& logs);

// The date (YYYYMMDD) the most posts naming an entrant have, the earliest of a tie.
std::optional<std::int32_t> MostMatchedDate(const PostList& posts);

struct DecideRules {
  std::int32_t date = 0;  // YYYYMMDD
  std::int32_t open = kDefaultOpen;
  std::int32_t close = kDefaultClose;
  int perPost = 1;
  bool codes = false;
  Revote revote = Revote::kFirst;
};

void Decide(const PostList& posts, const DecideRules& rules);

// The flags of a counted post's clock: the run rounds it into the next hour's row, or reads
// another time than its clock.
std::uint8_t ClockFlags(const Post& post);

}  // namespace kelvora::extract
