/*
 * Turns the state the tally gave each vote into findings with a note for the reader.
 * FindVoteFaults walks the context's votes once and picks the finding by state; for a timed vote
 * it asks ClockFault about the clock and then compares the post's date with the poll date. That
 * date comes from the caller and may be absent, which drops the date comparison. MostCommonDate
 * works one out from the timed votes of the same context.
 */
#include <map>

#include "check/check_context.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"

namespace kelvora::check {
namespace {

std::u16string Quoted(std::u16string_view text) {
  return Join({u"「", text, u"」"});
}

std::u16string RowText(std::optional<int> row) {
  return row ? Join({ToDecimal(*row), u":00 の行から"}) : std::u16string(u"どの行にも入りません");
}

// A post the tally gave no time: deleted, without a clock, or with a clock where the tally does
// not look for one ("2004/01/01 (木) 12:34:56": the weekday is taken as the clock), which is a
// matter of the field's form rather than a post without a time.
std::pair<Kind, std::u16string> NoTimeFault(const std::u16string* field) {
  constexpr std::u16string_view kCounted = u"。0:00 から数えます";
  // Deletion marks are looked for before any clock, so a deleted post is reported as having no
  // time even if its field also holds something like a clock.
  if (field && (field->find(u"削除") != field->npos || field->find(u"あぼーん") != field->npos)) {
    return {Kind::kNoTime, Join({u"削除された書き込み", kCounted})};
  }
  // A null field gives an empty clock and so ends in the plain "no time" note below.
  const std::u16string_view clock = field ? FindClock(*field) : std::u16string_view();
  if (!clock.empty()) {
    return {Kind::kClockForm, Join({Quoted(clock), u"が時刻として読まれていません", kCounted})};
  }
  return {Kind::kNoTime, Join({u"時刻がありません", kCounted})};
}

std::pair<Kind, std::u16string> PastDeadline(std::u16string_view read) {
  return {Kind::kPastDeadline, Join({u"23:00:59 より後", read, u": どの行にも入りません"})};
}

// The finding about a counted vote's clock, when there is one: the tally's reading of the clock
// differs from a person's, rounding moved it, or it is past the deadline.
std::optional<std::pair<Kind, std::u16string>> ClockFault(const VoteView& view) {
  // The tests run from the least readable clock to the plainest and the first that applies wins,
  // so a vote gets at most one clock finding. Without the post's field only the deadline can be
  // tested.
  const std::int32_t time = view.vote->time;
  const std::u16string read = Join({u"（読んだ時刻 ", TimeText(time), u"）"});
  if (!view.field) {
    if (FirstRow(time)) return std::nullopt;
    return PastDeadline(read);
  }
  const std::u16string_view text = TallyClockText(*view.field);
  const std::optional<Clock> clock = ParseClock(text);
  if (!clock) {
    std::u16string note = Join({Quoted(text), u"を時刻として読みました", read});
    const std::u16string_view person = FindClock(*view.field);
    if (!person.empty()) note += Join({u"。書き込みの時刻は", Quoted(person), u"と見られます"});
    return std::pair(Kind::kClockForm, note);
  }
  // Tested ahead of the deadline: 24:00:00 is reported for its form, not as a late vote.
  if (clock->hours > 23 || clock->minutes > 59 || clock->seconds > 59) {
    return std::pair(Kind::kClockForm,
                     Join({Quoted(text), u"は一日の時刻の範囲を超えています", read}));
  }
  if (clock->fraction) {
    // Compares the row with the fraction cut off to the row of the tally's time. For 23:00:59.6
    // the whole part is 82800 + 0 + 59 = 82859, still in time; if the tally rounded it to 82860,
    // the vote falls past the deadline, and the note blames rounding instead of lateness.
    const std::int32_t whole = clock->hours * 3600 + clock->minutes * 60 + clock->seconds;
    if (FirstRow(whole) != FirstRow(time)) {
      return std::pair(Kind::kRounding,
                       Join({u"秒の端数を丸めて ", TimeText(time), u"（端数を除けば ",
                             RowText(FirstRow(whole)), u"）: ", RowText(FirstRow(time))}));
    }
  }
  if (!FirstRow(time)) return PastDeadline(read);
  return std::nullopt;
}

}  // namespace

void FindVoteFaults(const CheckContext& context, const std::optional<PostDate>& pollDate,
                    std::vector<Placed>& out) {
  const CheckedCharacter* chara = nullptr;
  std::int64_t listEnd = 0;  // the line of the current character's empty vote
  auto add = [&](const VoteView& view, Kind kind, std::u16string note) {
    out.push_back({context.About(view, kind, std::move(note)), view.order});
  };
  for (const VoteView& view : context.votes()) {
    // Relies on a character's votes standing together in the context: a new character pointer
    // forgets the previous list's empty vote.
    if (view.chara != chara) chara = view.chara, listEnd = 0;
    const CheckedVote& vote = *view.vote;
    switch (vote.state) {
      case VoteState::kUnlistedKey:
        add(view, Kind::kUnlistedKey, u"キーがキー行にありません。数えません");
        break;
      case VoteState::kPastEnd: {
        std::u16string note = u"番号がログの外です";
        // The log index may be negative or beyond the poll's logs; the general note then stays.
        // With 30 lines the note gives 0 to 29 as the valid numbers.
        if (vote.log >= 0 && static_cast<std::size_t>(vote.log) < context.poll().logLines.size()) {
          const std::int32_t lines = context.poll().logLines[vote.log];
          note = Join({u"ログは ", ToDecimal(lines), u" 行です（番号は 0 から ",
                       ToDecimal(lines - 1), u"）"});
        }
        add(view, Kind::kPastEnd, Join({note, u"。0:00 から数えます"}));
        break;
      }
      case VoteState::kNoTime: {
        auto [kind, note] = NoTimeFault(view.field);
        add(view, kind, std::move(note));
        break;
      }
      case VoteState::kListEnd:
        // The empty vote is no fault in itself. Its line is kept for the notes on the votes after
        // it, which were never read.
        listEnd = vote.line;
        break;
      case VoteState::kNeverRead:
        add(view, Kind::kNeverRead,
            Join({listEnd ? ToDecimal(listEnd) : u"", listEnd ? u" 行目の" : u"",
                  u"空の票でこのキャラクターの票は終わっています。数えません"}));
        break;
      case VoteState::kTimed: {
        // No break after this finding: a vote with a clock fault can also get a date finding.
        if (auto fault = ClockFault(view)) add(view, fault->first, std::move(fault->second));
        if (!view.field || !pollDate) break;
        const std::optional<PostDate> date = LeadingDate(*view.field);
        if (date && *date != *pollDate) {
          add(view, Kind::kDate,
              Join({u"投票日 ", DateText(*pollDate), u" ではなく ", DateText(*date)}));
        }
        break;
      }
    }
  }
}

std::optional<PostDate> MostCommonDate(const CheckContext& context) {
  std::map<PostDate, std::size_t> counts;
  for (const VoteView& view : context.votes()) {
    if (view.vote->state != VoteState::kTimed || !view.field) continue;
    if (const std::optional<PostDate> date = LeadingDate(*view.field)) ++counts[*date];
  }
  std::optional<PostDate> best;
  std::size_t bestCount = 0;
  for (const auto& [date, count] : counts) {
    // The strict comparison keeps the first of equal counts, and the map runs in the order of
    // PostDate, so the result of a tie does not depend on the order of the votes. With no dates at
    // all, best stays empty.
    if (count > bestCount) best = date, bestCount = count;
  }
  return best;
}

}  // namespace kelvora::check
