/*
 * Joins what the run recorded with what the log scans saw, gathers the findings and puts them in
 * control-file order. CheckPoll builds one CheckContext, whose views pair each vote with its log's
 * data, and passes it to the three finders, which append to one shared list. That list is then
 * sorted and moved into the result. The remaining functions put findings, times and fields into
 * the words and figures shown to the user.
 */
#include "check/findings.h"

#include <algorithm>
#include <cstdint>

#include "check/check_context.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"

namespace kelvora::check {

std::u16string_view KindName(Kind kind) {
  // Indexed by the value of Kind, so the order must be that of the enum. A kind put in the middle
  // needs its name at the same place here, and kKindCount must grow with it.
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
                                                                         u"ログの形式",
                                                                         u"最終行の票",
                                                                         u"末尾の票",
                                                                         u"投票行の書式",
                                                                         u"キーの書式",
                                                                         u"票のないキャラクター",
                                                                         u"キャラクター名",
                                                                         u"番号のずれ",
                                                                         u"本文に名前なし",
                                                                         u"ログの文字コード"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::optional<int> FirstRow(std::int32_t time) {
  if (time < 60) return 0;  // the sentinels -1 and -2 too
  // A row takes in the whole minute of its hour: 3659 (1:00:59) gives 3599 / 3600 + 1 = 1, while
  // 3660 gives row 2. The last time with a row is 82859 (23:00:59); 82860 gives 24 and so none.
  const std::int32_t row = (time - 60) / 3600 + 1;
  if (row > 23) return std::nullopt;
  return static_cast<int>(row);
}

std::u16string TimeText(std::int32_t time) {
  auto two = [](std::int32_t v) { return Join({v < 10 ? u"0" : u"", ToDecimal(v)}); };
  // Only minutes and seconds are padded. For 32707 the parts are 32707 / 3600 = 9, 545 % 60 = 5
  // and 32707 % 60 = 7.
  return Join({ToDecimal(time / 3600), u":", two(time / 60 % 60), u":", two(time % 60)});
}

std::int64_t VotesToCheck(const std::vector<Finding>& findings) {
  std::vector<std::int64_t> votes;
  std::int64_t unread = 0;
  for (const Finding& f : findings) {
    if (f.voteOrder >= 0) votes.push_back(f.voteOrder);
    unread += f.unreadVotes;
  }
  std::sort(votes.begin(), votes.end());
  // The length of the tail that unique leaves is the number of repeats, so taking it off the size
  // counts each vote once. Orders 3, 3, 7 with 2 unread votes give 3 - 1 + 2 = 4. The sort must
  // come first, as unique only drops equal neighbours.
  return std::ssize(votes) - (votes.end() - std::unique(votes.begin(), votes.end())) + unread;
}

std::optional<std::u16string> StatusLine(const std::vector<Finding>& findings) {
  if (findings.empty()) return std::nullopt;
  constexpr std::u16string_view kWhere = u" (表示 → 検票)";
  // Votes take precedence: once one is concerned, findings about keys or logs are left out of the
  // figure. Only when there is none are the findings themselves counted.
  if (const std::int64_t votes = VotesToCheck(findings); votes > 0) {
    return Join({u"確認が必要な票: ", ToDecimal(votes), u" 票", kWhere});
  }
  return Join({u"確認が必要な点: ", ToDecimal(std::ssize(findings)), u" 件", kWhere});
}

std::u16string ShownField(std::u16string_view field) {
  if (field.size() <= kShownField) return std::u16string(field);
  std::size_t cut = kShownField;
  // The limit counts UTF-16 units. If unit 200 is the first half of a surrogate pair, the cut
  // moves back to 199, so that no lone half stands before the "…".
  if (cut > 0 && field[cut - 1] >= 0xD800 && field[cut - 1] <= 0xDBFF) --cut;  // a pair's half
  return Join({field.substr(0, cut), u"…"});
}

// The views point into the poll's characters and votes and into the scans' fields. Both must
// outlive the context, and their containers must not be changed while it is in use.
CheckContext::CheckContext(const PollRecord& poll, const std::vector<LogScan>& scans)
    : poll_(poll), scans_(scans) {
  for (std::size_t c = 0; c < poll.characters.size(); ++c) {
    const CheckedCharacter& chara = poll.characters[c];
    for (const CheckedVote& vote : chara.votes) {
      const std::u16string* field = nullptr;
      std::optional<std::uint8_t> names;
      // A vote with no log, or a check made without scans, keeps a null field and empty names.
      // Empty names mean that nothing is known, which is not the same as a value with no bit set.
      if (vote.log >= 0 && static_cast<std::size_t>(vote.log) < scans.size()) {
        const LogScan& scan = scans[vote.log];
        if (auto found = scan.fields.find(vote.post); found != scan.fields.end()) {
          field = &found->second;
        }
        // A log of another board has its body elsewhere; one in UTF-8 has its names unread.
        if (auto found = scan.names.find(NameKey(vote.post, c));
            found != scan.names.end() && !LooksForeign(scan) && !scan.utf8) {
          names = found->second;
        }
      }
      // The size before the push is the vote's order, so it runs on across characters and does not
      // restart at each one.
      votes_.push_back({&chara, &vote, votes_.size(), field, c, names});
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
  // A listed vote shows the key as the key line has it. Otherwise key and post come from the text:
  // "1072915200-7" splits into "1072915200" and "7". Without a hyphen the whole text becomes the
  // key and the post stays empty.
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
  finding.voteOrder = static_cast<std::int64_t>(view.order);
  return finding;
}

CheckResult CheckPoll(const PollRecord& poll, const std::vector<LogScan>& scans,
                      const CheckOptions& options, std::vector<Finding> lineFindings) {
  const CheckContext context(poll, scans);
  CheckResult result;
  // A date given in the options wins over the one found from the votes. It must be settled before
  // FindVoteFaults, which compares the votes with it.
  result.pollDate = options.pollDate ? options.pollDate : MostCommonDate(context);
  std::vector<Placed> placed;
  FindVoteFaults(context, result.pollDate, placed);
  FindGroupFaults(context, placed, options.perPost);
  FindWritingFaults(context, placed);
  // A line's own finding comes after those of the votes read from it.
  for (Finding& finding : lineFindings) placed.push_back({std::move(finding), SIZE_MAX});
  // Sorted by line, then vote, then as found; through indices, so that no finding is moved
  // more than once and no second buffer of findings is needed.
  std::vector<std::size_t> sorted(placed.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
    const Placed& x = placed[a];
    const Placed& y = placed[b];
    if (x.finding.line != y.finding.line) return x.finding.line < y.finding.line;
    if (x.order != y.order) return x.order < y.order;
    // std::sort does not keep equal elements in order, so the index decides between findings of
    // the same line and vote. This keeps the output the same from run to run.
    return a < b;
  });
  result.findings.reserve(placed.size());
  for (std::size_t i : sorted) result.findings.push_back(std::move(placed[i].finding));
  return result;
}

}  // namespace kelvora::check
