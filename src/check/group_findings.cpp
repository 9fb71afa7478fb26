#include <map>
#include <set>
#include <utility>

#include "chara/decimal_text.h"
#include "check/check_context.h"
#include "check/join.h"

namespace kelvora::check {
namespace {

// "春野さくら 2, 秋月かえで 1": how many of `votes` each character has, in order of appearance.
std::u16string PerCharacter(const std::vector<const VoteView*>& votes) {
  std::vector<std::pair<const CheckedCharacter*, std::int64_t>> counts;
  for (const VoteView* view : votes) {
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

void SamePosts(const CheckContext& context, std::vector<Placed>& out) {
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<const VoteView*>> posts;
  for (const VoteView& view : context.votes()) {
    if (Counted(view.vote->state) && view.vote->log >= 0 && view.vote->post >= 0) {
      posts[{view.vote->log, view.vote->post}].push_back(&view);
    }
  }
  for (const auto& [post, votes] : posts) {
    if (votes.size() < 2) continue;
    const std::u16string note =
        OneCharacter(votes)
            ? Join({u"同じ書き込みを同じキャラクターに ", ToDecimal(std::ssize(votes)),
                    u" 回数えています（", LineList(votes), u"）"})
            : Join({u"同じ書き込みを複数のキャラクターに数えています: ", PerCharacter(votes)});
    for (const VoteView* view : votes) {
      out.push_back({context.About(*view, Kind::kSamePost, note), view->order});
    }
  }
}

void SameIds(const CheckContext& context, std::vector<Placed>& out) {
  std::map<std::pair<std::u16string, std::u16string>, std::vector<const VoteView*>> ids;
  for (const VoteView& view : context.votes()) {
    if (view.vote->state != VoteState::kTimed || !view.field) continue;
    const std::u16string_view id = PostId(*view.field);
    if (id.empty()) continue;
    const std::optional<PostDate> date = LeadingDate(*view.field);
    ids[{date ? DateText(*date) : std::u16string(), std::u16string(id)}].push_back(&view);
  }
  for (const auto& [dateAndId, votes] : ids) {
    std::set<std::pair<std::int32_t, std::int32_t>> posts;
    for (const VoteView* view : votes) posts.emplace(view->vote->log, view->vote->post);
    if (posts.size() < 2) continue;  // one post listed twice is 重複, not a second vote
    const auto& [date, id] = dateAndId;
    const std::u16string note = Join(
        {u"ID:", id, date.empty() ? u"" : u"（", date, date.empty() ? u"" : u"）", u" の書き込み ",
         ToDecimal(std::ssize(posts)), u" 件が票です: ", PerCharacter(votes)});
    for (const VoteView* view : votes) {
      out.push_back({context.About(*view, Kind::kSameId, note), view->order});
    }
  }
}

void SameNames(const CheckContext& context, std::vector<Placed>& out) {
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

constexpr std::int64_t kKeyLine = 3;

void SameKeys(const CheckContext& context, std::vector<Placed>& out) {
  const std::vector<std::u16string>& keys = context.poll().keys;
  for (std::size_t j = 0; j < keys.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      if (keys[i] != keys[j]) continue;
      Finding finding;
      finding.kind = Kind::kSameKey;
      finding.line = kKeyLine;
      finding.key = keys[j];
      finding.note = Join({u"キー行の ", ToDecimal(static_cast<std::int64_t>(j + 1)), u" 番目は ",
                           ToDecimal(static_cast<std::int64_t>(i + 1)),
                           u" 番目と同じキーです。票は最初のものだけで数えます"});
      out.push_back({std::move(finding), 0});
      break;
    }
  }
}

void ForeignLogs(const CheckContext& context, std::vector<Placed>& out) {
  const PollRecord& poll = context.poll();
  std::set<std::u16string> seen;
  for (std::size_t i = 0; i < context.scans().size() && i < poll.keys.size(); ++i) {
    const LogScan& scan = context.scans()[i];
    if (!seen.insert(poll.keys[i]).second) continue;
    // Deleted posts have no date in any format: only the others tell.
    const std::int32_t live = scan.lines - scan.deleted;
    if (!scan.read || live == 0 || scan.dated * 2 >= live) continue;
    Finding finding;
    finding.kind = Kind::kForeignLog;
    finding.line = kKeyLine;
    finding.key = poll.keys[i];
    const std::u16string_view path =
        i < poll.logPaths.size() ? std::u16string_view(poll.logPaths[i]) : std::u16string_view();
    finding.note = Join({path, path.empty() ? u"" : u": ", u"3 番目の欄に日付がある行は ",
                         ToDecimal(scan.lines), u" 行中 ", ToDecimal(scan.dated), u" 行です"});
    if (scan.datedFourth * 2 >= live) {
      finding.note += u"。4 番目の欄に日付があり、別の掲示板の形式のログのようです";
    }
    out.push_back({std::move(finding), 0});
  }
}

}  // namespace

void FindGroupFaults(const CheckContext& context, std::vector<Placed>& out) {
  SameKeys(context, out);
  ForeignLogs(context, out);
  SameNames(context, out);
  SamePosts(context, out);
  SameIds(context, out);
}

}  // namespace kelvora::check
