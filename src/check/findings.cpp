#include "check/findings.h"

#include <algorithm>

#include "check/check_context.h"
#include "check/join.h"
#include "platform/decimal_text.h"

namespace kelvora::check {

std::u16string_view KindName(Kind kind) {
  static constexpr std::array<std::u16string_view, kKindCount> kNames = {u"未登録のスレッド",
                                                                         u"ログの範囲外",
                                                                         u"時刻なし",
                                                                         u"時刻の形式",
                                                                         u"丸め",
                                                                         u"締切後",
                                                                         u"日付",
                                                                         u"重複",
                                                                         u"同一ID",
                                                                         u"読まれなかった票",
                                                                         u"同名のキャラクター",
                                                                         u"重複したキー",
                                                                         u"ログの形式"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::optional<int> FirstRow(std::int32_t time) {
  if (time < 60) return 0;  // the sentinels -1 and -2 too
  const std::int32_t row = (time - 60) / 3600 + 1;
  if (row > 23) return std::nullopt;
  return static_cast<int>(row);
}

std::u16string TimeText(std::int32_t time) {
  auto two = [](std::int32_t v) { return Join({v < 10 ? u"0" : u"", ToDecimal(v)}); };
  return Join({ToDecimal(time / 3600), u":", two(time / 60 % 60), u":", two(time % 60)});
}

std::u16string ShownField(std::u16string_view field) {
  if (field.size() <= kShownField) return std::u16string(field);
  std::size_t cut = kShownField;
  if (cut > 0 && field[cut - 1] >= 0xD800 && field[cut - 1] <= 0xDBFF) --cut;  // a pair's half
  return Join({field.substr(0, cut), u"…"});
}

CheckContext::CheckContext(const PollRecord& poll, const std::vector<LogScan>& scans)
    : poll_(poll), scans_(scans) {
  for (const CheckedCharacter& chara : poll.characters) {
    for (const CheckedVote& vote : chara.votes) {
      const std::u16string* field = nullptr;
      if (vote.log >= 0 && static_cast<std::size_t>(vote.log) < scans.size()) {
        const auto& fields = scans[vote.log].fields;
        if (auto found = fields.find(vote.post); found != fields.end()) field = &found->second;
      }
      votes_.push_back({&chara, &vote, votes_.size(), field});
    }
  }
}

Finding CheckContext::About(const VoteView& view, Kind kind, std::u16string note) const {
  const CheckedVote& vote = *view.vote;
  Finding finding;
  finding.kind = kind;
  finding.character = view.chara->name;
  finding.line = vote.line;
  finding.vote = vote.text;
  const std::size_t hyphen = vote.text.find(u'-');
  if (vote.log >= 0 && static_cast<std::size_t>(vote.log) < poll_.keys.size()) {
    finding.key = poll_.keys[vote.log];
  } else {
    finding.key = vote.text.substr(0, hyphen);
  }
  if (vote.post >= 0) {
    finding.post = ToDecimal(vote.post);
  } else if (hyphen != std::u16string::npos) {
    finding.post = vote.text.substr(hyphen + 1);
  }
  if (view.field) finding.field = ShownField(*view.field);
  finding.note = std::move(note);
  return finding;
}

CheckResult CheckPoll(const PollRecord& poll, const std::vector<LogScan>& scans,
                      const CheckOptions& options) {
  const CheckContext context(poll, scans);
  CheckResult result;
  result.pollDate = options.pollDate ? options.pollDate : MostCommonDate(context);
  std::vector<Placed> placed;
  FindVoteFaults(context, result.pollDate, placed);
  FindGroupFaults(context, placed);
  // Sorted by line, then vote, then as found; through indices, so that no finding is moved
  // more than once and no second buffer of findings is needed.
  std::vector<std::size_t> sorted(placed.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
    const Placed& x = placed[a];
    const Placed& y = placed[b];
    if (x.finding.line != y.finding.line) return x.finding.line < y.finding.line;
    if (x.order != y.order) return x.order < y.order;
    return a < b;
  });
  result.findings.reserve(placed.size());
  for (std::size_t i : sorted) result.findings.push_back(std::move(placed[i].finding));
  return result;
}

}  // namespace kelvora::check
