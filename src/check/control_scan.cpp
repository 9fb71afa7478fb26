#include "check/control_scan.h"

#include <algorithm>

#include "check/per_post.h"
#include "platform/cp932.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"
#include "run/control_lines.h"

namespace kelvora::check {
namespace {

constexpr std::int64_t kFirstCharacterLine = 4;
constexpr std::size_t kThreadKeyDigits = 9;  // a thread key is the time it was made: 10 digits

bool IsDigitOfAnyWidth(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}
bool IsHyphenOfAnyWidth(char16_t c) {
  return c == u'-' || c == u'－' || c == u'‐' || c == u'−';
}
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000';
}

// A "key-index" text anywhere in a line, of either width: [begin, end) and its key in ASCII.
struct VoteText {
  std::size_t begin;
  std::size_t end;
};

class VoteTexts {
 public:
  explicit VoteTexts(const std::vector<std::u16string>& keys) : keys_(keys) {}

  // The vote texts of `text` into `found`: digits, a hyphen, digits, with no digit or hyphen
  // just before. The key must be listed or as long as a thread key, so that "1-2位" in a note
  // is none. `found` is the caller's, so that a million vote lines make no allocation each.
  void In(std::u16string_view text, std::vector<VoteText>& found) const {
    found.clear();
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (!IsDigitOfAnyWidth(text[at])) continue;
      if (at > 0 && (IsDigitOfAnyWidth(text[at - 1]) || IsHyphenOfAnyWidth(text[at - 1]))) {
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && IsDigitOfAnyWidth(text[end])) ++end;
      if (end + 1 >= text.size() || !IsHyphenOfAnyWidth(text[end]) ||
          !IsDigitOfAnyWidth(text[end + 1])) {
        at = end;
        continue;
      }
      if (end - at < kThreadKeyDigits && !Listed(text.substr(at, end - at))) {
        at = end;
        continue;
      }
      for (++end; end < text.size() && IsDigitOfAnyWidth(text[end]);) ++end;
      found.push_back({at, end});
      at = end;
    }
  }

 private:
  // A short key, of either width, is one of the key line's.
  bool Listed(std::u16string_view digits) const {
    std::u16string key(digits);
    for (char16_t& c : key) {
      if (c > u'9') c = static_cast<char16_t>(u'0' + (c - u'０'));
    }
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  }

  const std::vector<std::u16string>& keys_;
};

// What stands between two votes, in words.
std::u16string SeparatorName(std::u16string_view between) {
  if (between.find(u'，') != between.npos) return u"「，」（全角のカンマ）";
  if (between.find(u'、') != between.npos) return u"「、」（読点）";
  if (between.find(u',') != between.npos) return u"「,」（後に空白なし）";
  if (std::all_of(between.begin(), between.end(), IsBlank)) return u"空白";
  return Join({u"「", between.substr(0, 20), u"」"});
}

constexpr std::u16string_view kHowToSeparate = u"票は「, 」（半角のカンマと空白）で区切ります";

bool IsNameStart(char16_t c) {
  return std::u16string_view(u"】」』）)］]：:ー－-・、。").find(c) == std::u16string_view::npos;
}

class ControlLines {
 public:
  explicit ControlLines(PollRecord& poll) : poll_(poll), texts_(poll.keys) {}

  // A line between the key line and the last line. False when the character lines are not the
  // run's (the file changed since): nothing the scan found can then be trusted.
  bool Take(std::u16string_view text, std::int64_t line) {
    if (IsCharacterLine(text)) {
      EndCharacter();
      if (next_ >= poll_.characters.size() || poll_.characters[next_].line != line) return false;
      current_ = &poll_.characters[next_++];
      hasVoteLine_ = false;
      CheckName(text, line);
      return true;
    }
    if (current_ && TakeAliases(text)) return true;
    if (!text.empty() && text.front() == kReviewLineMark) return true;
    if (IsVoteLine(text)) {
      if (!current_) return true;  // the run stopped there: no check is made
      hasVoteLine_ = true;
    }
    CheckVotes(text, line);
    return true;
  }

  void TakeLast(std::u16string_view text, std::int64_t line) {
    EndCharacter();
    const bool character = IsCharacterLine(text);
    std::vector<VoteText>& votes = found_;
    texts_.In(text, votes);
    if (!character && votes.empty()) return;
    Finding finding = LineFinding(Kind::kLastLine, text, line, votes);
    if (character) finding.character = CharacterName(text);
    finding.note = character ? u"最後の行のキャラクター行は読まれません"
                             : Join({u"最後の行は読まれないため、この行の ",
                                     ToDecimal(std::ssize(votes)), u" 票は数えていません"});
    finding.note += u"。最後に「以上」などの行を足してください";
    finding.unreadVotes = static_cast<std::int32_t>(votes.size());
    findings_.push_back(std::move(finding));
  }

  std::vector<Finding> Take() { return std::move(findings_); }
  bool FoundEveryCharacter() const { return next_ == poll_.characters.size(); }

 private:
  Finding LineFinding(Kind kind, std::u16string_view text, std::int64_t line,
                      const std::vector<VoteText>& votes, std::size_t offset = 0) const {
    Finding finding;
    finding.kind = kind;
    finding.character = current_ ? current_->name : std::u16string();
    finding.line = line;
    if (!votes.empty()) {
      const std::u16string_view first =
          text.substr(offset + votes.front().begin, votes.front().end - votes.front().begin);
      // The first two votes with what stands between them, so that the cell stays short and
      // still shows the separator.
      const VoteText& shown = votes[std::min<std::size_t>(1, votes.size() - 1)];
      finding.vote = text.substr(offset + votes.front().begin, shown.end - votes.front().begin);
      if (votes.size() > 2) finding.vote += u"…";
      const std::size_t hyphen = std::min(first.find_first_of(u"-－‐−"), first.size());
      finding.key = first.substr(0, hyphen);
      finding.post = first.substr(std::min(hyphen + 1, first.size()));
    }
    return finding;
  }

  void CheckName(std::u16string_view text, std::int64_t line) {
    const std::u16string_view name = CharacterName(text);
    if (!name.empty() && IsNameStart(name.front())) return;
    Finding finding;
    finding.kind = Kind::kCharacterName;
    finding.character = name;
    finding.line = line;
    finding.note = Join({name.empty() ? u"名前が空です" : u"名前が記号で始まります",
                         u"。キャラクター行は「■キャラクター名前　…」の形で、名前は 8 文字目から"
                         u"全角の空白の前までです"});
    findings_.push_back(std::move(finding));
  }

  // The character just ended had no vote line: likely a note that holds "キャラクター".
  void EndCharacter() {
    if (!current_ || hasVoteLine_) return;
    Finding finding;
    finding.kind = Kind::kCharacterName;
    finding.character = current_->name;
    finding.line = current_->line;
    finding.note =
        u"この行の下に投票行がありません。メモの行なら「キャラクター」の語を書かないでください"
        u"（表の列になります）";
    findings_.push_back(std::move(finding));
    hasVoteLine_ = true;  // said once
  }

  bool TakeAliases(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    text.remove_prefix(at);
    for (std::u16string_view mark : {u"別名：", u"別名:"}) {
      if (!text.starts_with(mark)) continue;
      text.remove_prefix(mark.size());
      while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(u"、，,"), text.size());
        std::u16string_view alias = text.substr(0, end);
        while (!alias.empty() && IsBlank(alias.front())) alias.remove_prefix(1);
        while (!alias.empty() && IsBlank(alias.back())) alias.remove_suffix(1);
        if (!alias.empty()) current_->aliases.emplace_back(alias);
        text.remove_prefix(std::min(end + 1, text.size()));
      }
      return true;
    }
    return false;
  }

  // The votes of a line the run reads up to its last ", ": what it read as one vote that is
  // several, and what stands after the last ", ".
  void CheckVotes(std::u16string_view text, std::int64_t line) {
    const std::size_t last = text.rfind(u", ");
    std::size_t start = 0;
    if (last != text.npos) {
      for (std::size_t at = text.find(u", "); start <= last; at = text.find(u", ", start)) {
        const std::u16string_view piece = text.substr(start, at - start);
        std::vector<VoteText>& votes = found_;
        if (texts_.In(piece, votes); votes.size() >= 2) {
          Finding finding = LineFinding(Kind::kVoteLineForm, text, line, votes, start);
          finding.note = Join({u"「", finding.vote, u"」は", Separator(piece, votes),
                               u"で区切られた ", ToDecimal(std::ssize(votes)),
                               u" 票ですが、1 つの票として読まれました。", kHowToSeparate});
          finding.unreadVotes = static_cast<std::int32_t>(votes.size() - 1);
          findings_.push_back(std::move(finding));
        }
        start = at + 2;
      }
    }
    const std::u16string_view tail = text.substr(start);
    std::vector<VoteText>& votes = found_;
    texts_.In(tail, votes);
    if (votes.empty()) return;
    Finding finding = LineFinding(votes.size() == 1 ? Kind::kTrailingVote : Kind::kVoteLineForm,
                                  text, line, votes, start);
    if (votes.size() == 1) {
      finding.note = Join({u"「", finding.vote,
                           u"」の後に「, 」がないため、この票は読まれていません。"
                           u"行の終わりにも「, 」を付けてください"});
    } else {
      finding.note =
          Join({start == 0 ? u"この行の " : u"行の終わりの ", ToDecimal(std::ssize(votes)),
                u" 票は", Separator(tail, votes), u"で区切られているため、",
                start == 0 ? u"1 票も" : u"", u"読まれていません。", kHowToSeparate});
    }
    finding.unreadVotes = static_cast<std::int32_t>(votes.size());
    findings_.push_back(std::move(finding));
  }

  static std::u16string Separator(std::u16string_view text, const std::vector<VoteText>& votes) {
    return SeparatorName(text.substr(votes[0].end, votes[1].begin - votes[0].end));
  }

  PollRecord& poll_;
  VoteTexts texts_;
  std::vector<VoteText> found_;  // the vote texts of the piece of a line looked at
  std::vector<Finding> findings_;
  std::size_t next_ = 0;  // the next character of the poll
  CheckedCharacter* current_ = nullptr;
  bool hasVoteLine_ = false;
};

// The line's text into `text`, whose buffer is kept from line to line.
void TextOfLine(std::string_view bytes, std::u16string& text) {
  if (IsAsciiOnly(bytes)) {
    text.assign(bytes.begin(), bytes.end());
  } else {
    text = DecodeCp932(bytes);
  }
}

}  // namespace

ControlScan ScanControl(PollRecord& poll, TextFiles& files) {
  ControlScan scan;
  if (poll.controlPath.empty()) return scan;
  std::unique_ptr<TextReader> reader = files.OpenTextFile(poll.controlPath);
  if (!reader) return scan;
  ControlLines lines(poll);
  std::int64_t line = 0;
  std::u16string text;
  bool agrees = true;
  while (agrees && !reader->AtEndOfStream()) {
    const std::string_view bytes = reader->ReadLineBytes();
    ++line;
    if (line > kFirstCharacterLine) agrees = lines.Take(text, line - 1);
    if (line >= kFirstCharacterLine) TextOfLine(bytes, text);
  }
  if (agrees && reader->ok() && line >= kFirstCharacterLine) lines.TakeLast(text, line);
  // A file that changed since the run, or could not be read again, tells nothing.
  if (!agrees || !reader->ok() || !lines.FoundEveryCharacter()) {
    for (CheckedCharacter& chara : poll.characters) chara.aliases.clear();
    return scan;
  }
  scan.read = true;
  scan.findings = lines.Take();
  return scan;
}

}  // namespace kelvora::check
