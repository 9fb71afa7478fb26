// The findings about how a hand-made list is written: keys typed otherwise than the key line
// has them, characters without votes, and votes whose post does not hold the character's name.

#include <algorithm>

#include "check/check_context.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"

namespace kelvora::check {
namespace {

// Includes the full-width space U+3000, easily typed in Japanese text.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000';
}
bool IsWideDigit(char16_t c) {
  return c >= u'０' && c <= u'９';
}
// Takes four look-alikes: the full-width hyphen, the hyphen U+2010, the minus sign and the
// katakana long vowel mark.
bool IsWideHyphen(char16_t c) {
  return c == u'－' || c == u'‐' || c == u'−' || c == u'ー';
}

// Returns a view into the caller's text, so that text must outlive the result.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "キーの前後に空白" and the vote as it would be written right, when the vote names a listed key
// once its spaces, full-width digits and full-width hyphen are mended.
std::optional<std::u16string> KeyFormNote(std::u16string_view vote,
                                          const std::vector<std::u16string>& keys) {
  // Builds the mended vote character by character and remembers what was changed. "１０７３００１６００－45"
  // becomes "1073001600-45" with wide and wideHyphen set, and the note names both causes.
  bool wide = false;
  bool wideHyphen = false;
  std::u16string mended;
  for (char16_t c : vote) {
    if (IsWideDigit(c)) {
      wide = true;
      mended += static_cast<char16_t>(u'0' + (c - u'０'));
    } else if (IsWideHyphen(c) && mended.find(u'-') == mended.npos) {
      wideHyphen = true;
      mended += u'-';
    } else {
      mended += c;
    }
  }
  const std::size_t hyphen = mended.find(u'-');
  if (hyphen == mended.npos) return std::nullopt;
  // These views point into mended, which must not change from here on.
  const std::u16string_view rawKey = std::u16string_view(mended).substr(0, hyphen);
  const std::u16string_view key = Trimmed(rawKey);
  const std::u16string_view index = Trimmed(std::u16string_view(mended).substr(hyphen + 1));
  // Blanks around the number are trimmed in the suggested form but do not count as a cause; only
  // those around the key do.
  const bool spaced = key.size() != rawKey.size();
  // Nothing was mended, so the key is unlisted for another reason and advice on its form would
  // mislead.
  if (!spaced && !wide && !wideHyphen) return std::nullopt;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return std::nullopt;
  std::u16string what;
  for (auto [found, text] : {std::pair{spaced, u"キーの前後に空白"}, std::pair{wide, u"全角の数字"},
                             std::pair{wideHyphen, u"全角のハイフン"}}) {
    // Joins the causes that apply with "・", in the fixed order of spaces, digits, hyphen.
    if (found) what += Join({what.empty() ? u"" : u"・", text});
  }
  return Join({what, u"があります。「", key, u"-", index,
               u"」と半角で書けばキー行のスレッドの票です（「, 」の後の空白は 1 つ）"});
}

void KeyForms(const CheckContext& context, std::vector<Placed>& out) {
  for (const VoteView& view : context.votes()) {
    if (view.vote->state != VoteState::kUnlistedKey) continue;
    // This comes on top of the unlisted-key finding that FindVoteFaults makes for the same vote,
    // with the same view.order.
    if (std::optional<std::u16string> note = KeyFormNote(view.vote->text, context.poll().keys)) {
      out.push_back({context.About(view, Kind::kKeyForm, std::move(*note)), view.order});
    }
  }
}

void CharactersWithoutVotes(const CheckContext& context, std::vector<Placed>& out) {
  for (const CheckedCharacter& chara : context.poll().characters) {
    // The test is on counted votes, not on the length of the list: a character whose votes all
    // have unlisted keys is reported too, with the second of the notes below.
    if (std::any_of(chara.votes.begin(), chara.votes.end(),
                    [](const CheckedVote& vote) { return Counted(vote.state); })) {
      continue;
    }
    Finding finding;
    finding.kind = Kind::kNoVotes;
    finding.character = chara.name;
    finding.line = chara.line;
    finding.note = chara.votes.empty() ? u"票が 1 つもありません。表の列はすべて 0 です"
                                       : u"数えた票が 1 つもありません。表の列はすべて 0 です";
    out.push_back({std::move(finding), 0});
  }
}

// The same two marks as in NoTimeFault; a change to one belongs in the other as well.
bool IsDeleted(const std::u16string& field) {
  return field.find(u"削除") != field.npos || field.find(u"あぼーん") != field.npos;
}

// A vote whose post's body can tell whether it names the character: read from a post that is
// not deleted, with the logs read for it.
bool NameCanTell(const VoteView& view) {
  const VoteState state = view.vote->state;
  return (state == VoteState::kTimed || state == VoteState::kNoTime) && view.field && view.names &&
         !IsDeleted(*view.field);
}

std::u16string NameQuoted(const CheckedCharacter& chara) {
  return Join({u"「", chara.name, u"」", chara.aliases.empty() ? u"" : u"（別名も）"});
}

void NamesInBodies(const CheckContext& context, std::vector<Placed>& out) {
  // Only a poll whose posts name the characters tells anything: in one whose voters write
  // nicknames or codes, no body holds a name, and every vote would be listed.
  std::size_t told = 0, named = 0;
  for (const VoteView& view : context.votes()) {
    if (!NameCanTell(view)) continue;
    ++told;
    // A name in a neighbouring post counts as well, so a list that is off by one throughout still
    // passes the test below and gets its findings.
    named += (*view.names & (kNameBefore | kNameHere | kNameAfter)) != 0;
  }
  // Goes on when at least half of the votes that can tell have a name nearby: of 10 votes, 5 are
  // enough and 4 are not.
  if (told == 0 || named * 2 < told) return;

  struct Shifts {
    std::size_t told = 0, before = 0, after = 0;
  };
  // Indexed by view.characterIndex, which must be the character's position in poll().characters;
  // the last loop reads the names back by that position.
  std::vector<Shifts> shifts(context.poll().characters.size());
  for (const VoteView& view : context.votes()) {
    if (!NameCanTell(view)) continue;
    Shifts& chara = shifts[view.characterIndex];
    // Counted before the name is looked at, so votes with the name in the right post weigh against
    // a shift of the whole list.
    ++chara.told;
    const std::uint8_t names = *view.names;
    if (names & kNameHere) continue;
    const std::u16string name = NameQuoted(*view.chara);
    if (names & (kNameBefore | kNameAfter)) {
      // When both neighbours hold the name, the earlier post wins. For vote number 45 the note
      // then names 44, otherwise 46.
      const bool before = (names & kNameBefore) != 0;
      ++(before ? chara.before : chara.after);
      const std::int32_t post = view.vote->post + (before ? -1 : 1);
      out.push_back({context.About(view, Kind::kOffByOne,
                                   Join({u"本文に", name, u"がなく、1 つ", before ? u"前" : u"後",
                                         u"の書き込み（番号 ", ToDecimal(post), u"）にあります。",
                                         before ? u"番号は 0 から数えます（レス番号 − 1）"
                                                : u"番号が 1 つ少ないようです"})),
                     view.order});
    } else {
      out.push_back({context.About(view, Kind::kNameMissing,
                                   Join({u"本文にも前後の書き込みにも", name,
                                         u"がありません。番号とキャラクターを確かめてください"})),
                     view.order});
    }
  }
  for (std::size_t c = 0; c < shifts.size(); ++c) {
    const Shifts& chara = shifts[c];
    const std::size_t shifted = chara.before + chara.after;
    // Asks for at least two shifted votes and more than half of those that can tell. With 4 votes,
    // 3 shifted are reported (6 > 4) and 2 are not (4 <= 4).
    if (shifted < 2 || shifted * 2 <= chara.told) continue;
    const CheckedCharacter& character = context.poll().characters[c];
    Finding finding;
    finding.kind = Kind::kOffByOne;
    finding.character = character.name;
    finding.line = character.line;
    // The larger count sets the direction the note gives; a tie goes to the earlier post.
    const bool before = chara.before >= chara.after;
    finding.note =
        Join({u"このキャラクターの ", ToDecimal(static_cast<std::int64_t>(chara.told)),
              u" 票のうち ", ToDecimal(static_cast<std::int64_t>(shifted)), u" 票で、1 つ",
              before ? u"前" : u"後", u"の書き込みに名前があります。",
              before ? u"一覧が板のレス番号（1 から）なら、どの番号からも 1 を引いてください"
                     : u"一覧の番号がどれも 1 つ少ないようです"});
    // Added beside the findings on the single votes. It stands at the character's line, with 0 as
    // its order, because it belongs to no one vote.
    out.push_back({std::move(finding), 0});
  }
}

}  // namespace

// The three passes append to out and read nothing that the others put there, so their order
// decides only the order of appending.
void FindWritingFaults(const CheckContext& context, std::vector<Placed>& out) {
  KeyForms(context, out);
  CharactersWithoutVotes(context, out);
  NamesInBodies(context, out);
}

}  // namespace kelvora::check
