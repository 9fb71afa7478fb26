/*
 * Finds faults that show only when votes, characters, keys or logs are compared with each other,
 * and appends a Finding for each to the caller's list. The vote checks flatten the votes into
 * pairs of a key and a view, and ForEachShared sorts these and hands over each group that shares a
 * key. One note is written per group and repeated on every vote in it, placed by that vote's
 * order. Findings on keys, logs and names are placed at 0. The pairs hold pointers and text views
 * into the context, so it has to outlive the whole pass.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "check/check_context.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"

namespace kelvora::check {
namespace {

// "春野さくら 2, 秋月かえで 1": how many of `votes` each character has, in order of appearance.
std::u16string PerCharacter(const std::vector<const VoteView*>& votes) {
  std::vector<std::pair<const CheckedCharacter*, std::int64_t>> counts;
  for (const VoteView* view : votes) {
    // Votes for one character often follow each other, so the last entry is tried before the whole
    // list is searched. Votes for A, A, B, A give A 1, A 2, then B 1, and the last A is found by
    // the search: "A 3, B 1".
    if (counts.empty() || counts.back().first != view->chara) {
      bool seen = false;
      for (auto& [chara, count] : counts) {
        if (chara == view->chara) seen = true, ++count;
      }
      if (!seen) counts.emplace_back(view->chara, 1);
    } else {
      ++counts.back().second;
    }
  }
  std::u16string text;
  for (const auto& [chara, count] : counts) {
    if (!text.empty()) text += u", ";
    text += Join({chara->name, u" ", ToDecimal(count)});
  }
  return text;
}

std::u16string LineList(const std::vector<const VoteView*>& votes) {
  std::u16string text;
  // Control-file lines count from 1, so -1 equals no real line and the first vote is always
  // listed.
  std::int64_t last = -1;
  for (const VoteView* view : votes) {
    if (view->vote->line == last) continue;
    if (!text.empty()) text += u", ";
    text += ToDecimal(last = view->vote->line);
  }
  return Join({text, u" 行目"});
}

bool OneCharacter(const std::vector<const VoteView*>& votes) {
  for (const VoteView* view : votes) {
    if (view->chara != votes.front()->chara) return false;
  }
  return true;
}

// Calls visit(key, votes) for every key that two or more of `items` share, with its votes in
// control-file order. Sorting a flat list keeps this fast on polls of a million votes.
template <class Key, class Visit>
void ForEachShared(std::vector<std::pair<Key, const VoteView*>>& items, Visit visit) {
  // std::sort does not keep equal keys in their old order, so the tie is broken by the vote's
  // order; LineList and PerCharacter depend on it.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->order < b.second->order;
  });
  // One buffer serves all groups and is refilled for each, so visit must not keep the reference it
  // is given.
  std::vector<const VoteView*> votes;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t end = i + 1;
    while (end < items.size() && items[end].first == items[i].first) ++end;
    if (end - i >= 2) {
      votes.clear();
      for (std::size_t k = i; k < end; ++k) votes.push_back(items[k].second);
      visit(items[i].first, votes);
    }
    i = end;
  }
}

using PostKey = std::pair<std::int32_t, std::int32_t>;  // log and post index

// Whether every vote is for another character: a post naming several entrants, as a poll that
// allows it counts it.
bool DistinctCharacters(const std::vector<const VoteView*>& votes) {
  // Compares every pair, which grows with the square of the group. SamePosts tests the group's
  // size against perPost first, so only groups within that limit get here.
  for (std::size_t i = 0; i < votes.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (votes[k]->chara == votes[i]->chara) return false;
    }
  }
  return true;
}

// Reports posts counted more often than the poll allows. With perPost 3, one post counted for A, B
// and C passes, while A, B, A is reported for the repeat and A, B, C, D for the number. With
// perPost 1 every shared post is reported.
void SamePosts(const CheckContext& context, std::vector<Placed>& out, int perPost) {
  std::vector<std::pair<PostKey, const VoteView*>> posts;
  for (const VoteView& view : context.votes()) {
    // Votes without a log or a post index must stay out: they would all share the key (-1, -1) and
    // look like one post.
    if (Counted(view.vote->state) && view.vote->log >= 0 && view.vote->post >= 0) {
      posts.push_back({{view.vote->log, view.vote->post}, &view});
    }
  }
  ForEachShared(posts, [&](const PostKey&, const std::vector<const VoteView*>& votes) {
    if (std::ssize(votes) <= perPost && DistinctCharacters(votes)) return;
    const std::u16string note =
        OneCharacter(votes)
            ? Join({u"同じ書き込みを同じキャラクターに ", ToDecimal(std::ssize(votes)),
                    u" 回数えています（", LineList(votes), u"）"})
            : Join({u"同じ書き込みを複数のキャラクターに数えています: ", PerCharacter(votes)});
    for (const VoteView* view : votes) {
      out.push_back({context.About(*view, Kind::kSamePost, note), view->order});
    }
  });
}

void SameIds(const CheckContext& context, std::vector<Placed>& out) {
  // A post without a readable date is grouped with the others that have none.
  using IdKey = std::pair<PostDate, std::u16string_view>;
  // The IDs are views into the votes' field text, not copies.
  std::vector<std::pair<IdKey, const VoteView*>> ids;
  for (const VoteView& view : context.votes()) {
    // Stricter than Counted: votes with no usable time or past the end of the log are left out
    // here.
    if (view.vote->state != VoteState::kTimed || !view.field) continue;
    const std::u16string_view id = PostId(*view.field);
    if (id.empty()) continue;
    ids.push_back({{LeadingDate(*view.field).value_or(PostDate{}), id}, &view});
  }
  ForEachShared(ids, [&](const IdKey& key, const std::vector<const VoteView*>& votes) {
    // Counts posts rather than votes. Votes from posts (0, 5), (0, 5) and (0, 9) leave two posts,
    // so the note says 2 件 while PerCharacter still counts all three votes.
    std::vector<PostKey> posts;
    for (const VoteView* view : votes) posts.emplace_back(view->vote->log, view->vote->post);
    std::sort(posts.begin(), posts.end());
    posts.erase(std::unique(posts.begin(), posts.end()), posts.end());
    if (posts.size() < 2) return;  // one post listed twice is 重複, not a second vote
    // An all-zero date means that none could be read, so the brackets and the date are left out of
    // the note.
    const bool dated = key.first != PostDate{};
    const std::u16string note =
        Join({u"ID:", key.second, dated ? u"（" : u"", dated ? DateText(key.first) : u"",
              dated ? u"）" : u"", u" の書き込み ", ToDecimal(std::ssize(posts)), u" 件が票です: ",
              PerCharacter(votes)});
    for (const VoteView* view : votes) {
      out.push_back({context.About(*view, Kind::kSameId, note), view->order});
    }
  });
}

void SameNames(const CheckContext& context, std::vector<Placed>& out) {
  // The map puts the findings in order of name, and within a name the characters stay in poll
  // order. Names are compared exactly as they stand, without folding.
  std::map<std::u16string, std::vector<const CheckedCharacter*>> names;
  for (const CheckedCharacter& chara : context.poll().characters)
    names[chara.name].push_back(&chara);
  for (const auto& [name, charas] : names) {
    if (charas.size() < 2) continue;
    std::u16string lines;
    for (const CheckedCharacter* chara : charas) {
      lines += Join({lines.empty() ? u"" : u", ", ToDecimal(chara->line)});
    }
    for (const CheckedCharacter* chara : charas) {
      Finding finding;
      finding.kind = Kind::kSameName;
      finding.character = name;
      finding.line = chara->line;
      finding.note = Join({u"同じ名前のキャラクターが ", ToDecimal(std::ssize(charas)),
                           u" つあります（", lines, u" 行目）。表では別の列になります"});
      out.push_back({std::move(finding), 0});
    }
  }
}

// The control-file line, counted from 1, that findings about keys and their logs point to.
constexpr std::int64_t kKeyLine = 3;

// One finding per key that the key line lists more than once, however often, in the order of
// the keys' first repeats: "キー行の 3, 4 番目は 1 番目と同じキーです".
void SameKeys(const CheckContext& context, std::vector<Placed>& out) {
  const std::vector<std::u16string>& keys = context.poll().keys;
  std::unordered_map<std::u16string_view, std::size_t> first;  // key -> its first place
  std::vector<std::vector<std::size_t>> repeats;               // per first place with repeats
  std::unordered_map<std::size_t, std::size_t> repeatOf;       // first place -> in `repeats`
  for (std::size_t j = 0; j < keys.size(); ++j) {
    // emplace leaves an existing entry alone, so at->second remains the key's first place however
    // often it returns.
    const auto [at, isNew] = first.emplace(keys[j], j);
    if (isNew) continue;
    // The current size of `repeats` is the index the new group gets if this is the key's first
    // repeat, so the group has to be pushed right after. Keys a, b, a, b, a give the groups {0, 2,
    // 4} and {1, 3}, told as "3, 5" after 1 and "4" after 2.
    const auto [group, isFirstRepeat] = repeatOf.emplace(at->second, repeats.size());
    if (isFirstRepeat) repeats.push_back({at->second});
    repeats[group->second].push_back(j);
  }
  for (const std::vector<std::size_t>& places : repeats) {
    std::u16string later;
    for (std::size_t p = 1; p < places.size(); ++p) {
      later += Join({p > 1 ? u", " : u"", ToDecimal(static_cast<std::int64_t>(places[p] + 1))});
    }
    Finding finding;
    finding.kind = Kind::kSameKey;
    finding.line = kKeyLine;
    finding.key = keys[places[0]];
    finding.note =
        Join({u"キー行の ", later, u" 番目は ", ToDecimal(static_cast<std::int64_t>(places[0] + 1)),
              u" 番目と同じキーです。票は最初のものだけで数えます"});
    out.push_back({std::move(finding), 0});
  }
}

void ForeignLogs(const CheckContext& context, std::vector<Placed>& out) {
  const PollRecord& poll = context.poll();
  std::set<std::u16string> seen;
  for (std::size_t i = 0; i < context.scans().size() && i < poll.keys.size(); ++i) {
    const LogScan& scan = context.scans()[i];
    // A key listed twice is judged by its first scan only, so its log is not reported again.
    if (!seen.insert(poll.keys[i]).second) continue;
    if (!LooksForeign(scan)) continue;  // deleted posts have no date in any format
    Finding finding;
    finding.kind = Kind::kForeignLog;
    finding.line = kKeyLine;
    finding.key = poll.keys[i];
    const std::u16string_view path =
        i < poll.logPaths.size() ? std::u16string_view(poll.logPaths[i]) : std::u16string_view();
    finding.note = Join({path, path.empty() ? u"" : u": ", u"3 番目の欄に日付がある行は ",
                         ToDecimal(scan.lines), u" 行中 ", ToDecimal(scan.dated), u" 行です"});
    // LooksForeign has already made sure that some lines are not deleted. With 100 lines, 10 of
    // them deleted, 44 dated lines are too few (88 < 90), and 45 dates in the fourth field are
    // enough to add this sentence.
    if (scan.datedFourth * 2 >= scan.lines - scan.deleted) {
      finding.note += u"。4 番目の欄に日付があり、別の掲示板の形式のログのようです";
    }
    out.push_back({std::move(finding), 0});
  }
}

// A log saved as UTF-8 is read as CP932: its names and clocks may be read wrongly.
void Utf8Logs(const CheckContext& context, std::vector<Placed>& out) {
  const PollRecord& poll = context.poll();
  std::set<std::u16string> seen;
  for (std::size_t i = 0; i < context.scans().size() && i < poll.keys.size(); ++i) {
    // The key is remembered only once a scan of it is UTF-8, so an earlier scan that is not does
    // not hide a later one.
    if (!context.scans()[i].utf8 || !seen.insert(poll.keys[i]).second) continue;
    Finding finding;
    finding.kind = Kind::kLogEncoding;
    finding.line = kKeyLine;
    finding.key = poll.keys[i];
    const std::u16string_view path =
        i < poll.logPaths.size() ? std::u16string_view(poll.logPaths[i]) : std::u16string_view();
    finding.note = Join({path, path.empty() ? u"" : u": ",
                         u"UTF-8 で保存されたログです。ログは Shift_JIS (CP932) として読みます。"
                         u"専用ブラウザーが保存した .dat をそのまま使ってください"});
    out.push_back({std::move(finding), 0});
  }
}

}  // namespace

// Runs the checks on keys and logs before those on characters and votes, and only appends, so what
// `out` already holds stays in front.
void FindGroupFaults(const CheckContext& context, std::vector<Placed>& out, int perPost) {
  SameKeys(context, out);
  ForeignLogs(context, out);
  Utf8Logs(context, out);
  SameNames(context, out);
  SamePosts(context, out, perPost);
  SameIds(context, out);
}

}  // namespace kelvora::check
