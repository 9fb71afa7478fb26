/*
 * Builds each message by joining a fixed headline with item lines. An item brings its own leading
 * line feed, so one that does not apply can be an empty text and leaves no gap. Paths, names and
 * quoted lines pass through Excerpt or PathExcerpt, which cut first and then call Visible, so a
 * huge or odd text can neither flood a message nor break its lines.
 */
#include "run/messages.h"

#include "platform/decimal_text.h"
#include "platform/default_paths.h"
#include "platform/log_path.h"
#include "platform/text_join.h"
#include "platform/utf8.h"

namespace kelvora::messages {
namespace {

// Empty means there is no reason to show. For kSystem the text comes from `why`, so use the result
// only while `why` lives.
std::u16string_view ProblemText(const FileResult& why) {
  using Problem = FileResult::Problem;
  switch (why.problem()) {
    case Problem::kNone:
    case Problem::kMissing:
      return {};
    case Problem::kReadInThisRun:
      return u"今回読み込んだファイルです (置き換えると入力が失われます)";
    case Problem::kFifo:
      return u"名前付きパイプ (FIFO) です。通常のファイルではありません";
    case Problem::kDevice:
      return u"デバイスです。通常のファイルではありません";
    case Problem::kSocket:
      return u"ソケットです。通常のファイルではありません";
    case Problem::kNulInName:
      return u"名前に NUL 文字があり、どのファイルも指せません";
    case Problem::kSystem:
      return why.detail();
  }
  return {};
}

// Cuts at `length` units, not between the two halves of a surrogate pair.
std::size_t CutPoint(std::u16string_view text, std::size_t length) {
  // With length 200 and a high surrogate at text[199] the cut moves to 199, leaving out the whole
  // pair. The first two tests keep the index in range; a length at or past the end splits nothing.
  return length > 0 && length < text.size() && IsHighSurrogate(text[length - 1]) ? length - 1
                                                                                 : length;
}

}  // namespace

std::u16string Visible(std::u16string_view text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (char16_t unit : text) {
    if (unit == u'\0') {
      shown += u"\\0";
    } else if ((unit < 0x20 && unit != u'\t') || (unit >= 0x7F && unit < 0xA0)) {
      // A terminal would act on it (ESC starts a sequence that may clear the screen).
      constexpr char16_t kHex[] = u"0123456789ABCDEF";
      // The unit is below 0xA0 here, so two digits are enough: 0x1B gives 1 and B. A line feed
      // becomes \x0A, which keeps a quoted text on its own item line.
      shown += u"\\x";
      shown += kHex[unit >> 4];
      shown += kHex[unit & 0xF];
    } else {
      shown += unit;
    }
  }
  return shown;
}

std::u16string FileLine(std::u16string_view path) {
  return Join({u"\nファイル: ", PathExcerpt(path)});
}

std::u16string LineItems(std::u16string_view path, std::int64_t line) {
  return Join({FileLine(path), u"\n行: ", ToDecimal(line)});
}

std::u16string LineItems(std::u16string_view path, std::int64_t line, std::u16string_view text) {
  return Join({LineItems(path, line), u"\n内容: ", Excerpt(text)});
}

namespace {

std::u16string Quoted(std::u16string_view name) {
  return Join({u"「", Excerpt(name), u"」"});
}

}  // namespace

// Callers join the result unconditionally: it is empty for kNone, kMissing and a system failure
// without detail.
std::u16string ReasonLine(const FileResult& why) {
  std::u16string_view text = ProblemText(why);
  if (text.empty()) return std::u16string();
  // For this problem detail() holds the path the file was read by, not a reason, so it is cut as a
  // path.
  if (why.problem() == FileResult::Problem::kReadInThisRun) {
    return Join({u"\n理由: ", text, u"\n読み込んだファイル: ", PathExcerpt(why.detail())});
  }
  return Join({u"\n理由: ", Excerpt(text)});
}

std::u16string Excerpt(std::u16string_view text) {
  // The limit counts units before Visible, so the shown text may be longer: 200 ESC units become
  // 800. A text of exactly 200 units stays whole.
  if (text.size() <= kExcerptLength) return Visible(text);
  return Join({Visible(text.substr(0, CutPoint(text, kExcerptLength))), u"…"});
}

std::u16string PathExcerpt(std::u16string_view path) {
  if (path.size() <= kExcerptLength) return Visible(path);
  constexpr std::size_t kHead = kExcerptLength / 2;
  // The tail gets what the head leaves of the limit. For 250 units the head is 0 to 99, the tail
  // starts at 250 - 100 = 150, and the 50 units between them go.
  std::size_t tail = path.size() - (kExcerptLength - kHead);
  // The high half of this pair was cut away, so its low half goes too.
  if (IsLowSurrogate(path[tail])) ++tail;
  return Join({Visible(path.substr(0, CutPoint(path, kHead))), u"…", Visible(path.substr(tail))});
}

std::u16string InputMissing(std::u16string_view path, const std::u16string& currentFolder) {
  return Join({kInputMissing, FileLine(PathTried(path, currentFolder))});
}

std::u16string SameFile(std::u16string_view path) {
  return Join({u"Input file と Output file が同じファイルです", FileLine(path)});
}

std::u16string CannotOpenInput(std::u16string_view path, const FileResult& why) {
  return Join({u"Input file を開けません", FileLine(path), ReasonLine(why)});
}

std::u16string CannotReadInput(std::u16string_view path) {
  return Join({u"Input file を読み込めません", FileLine(path)});
}

std::u16string CannotCreateOutput(std::u16string_view path, const FileResult& why) {
  return Join({u"Output file を作成できません", FileLine(path), ReasonLine(why)});
}

std::u16string CannotWriteOutput(std::u16string_view path, const FileResult& why) {
  // Here the refusal is the headline itself, so ReasonLine is not used: it would say the same
  // again.
  if (why.problem() == FileResult::Problem::kReadInThisRun) {
    return Join({u"Output file は今回読み込んだファイルです (置き換えると入力が失われます)",
                 FileLine(path), u"\n読み込んだファイル: ", PathExcerpt(why.detail())});
  }
  return Join({u"Output file に書き込めません", FileLine(path), ReasonLine(why)});
}

std::u16string Utf8Control(std::u16string_view path) {
  return Join({u"Input file が UTF-8 で保存されています。Shift_JIS で保存し直してください",
               FileLine(path),
               u"\n保存のしかた: メモ帳なら「名前を付けて保存」で「エンコード」を ANSI にします"});
}

std::u16string TooFewLines(std::u16string_view path, std::int64_t lines) {
  return Join({u"Input file の行が足りません (4 行以上必要です)", FileLine(path), u"\n行数: ",
               ToDecimal(lines)});
}

std::u16string TooManyKeys(std::u16string_view path, std::int64_t keys) {
  return Join({u"スレッドキーが多すぎます (32767 個まで)", LineItems(path, 3), u"\nキーの数: ",
               ToDecimal(keys)});
}

std::u16string VoteBeforeCharacter(std::u16string_view path, std::int64_t line,
                                   std::u16string_view text) {
  return Join(
      {u"Input file の投票行がキャラクター行より前にあります", LineItems(path, line, text)});
}

std::u16string TabInName(std::u16string_view path, std::int64_t line, std::u16string_view text) {
  return Join({u"キャラクター名に TAB があります (表の列がずれるため使えません)",
               LineItems(path, line, text)});
}

std::u16string TooManyCharacters(std::u16string_view path, std::int64_t line,
                                 std::u16string_view text) {
  return Join({u"キャラクターが多すぎます (32767 人まで)", LineItems(path, line, text)});
}

std::u16string TooManyVotes(std::u16string_view path, std::int64_t line, std::u16string_view name) {
  return Join(
      {u"キャラクター", Quoted(name), u"の投票が多すぎます (32767 票まで)", LineItems(path, line)});
}

// What a hand-typed vote most often holds instead of ASCII, as a last line: "" for none.
std::u16string_view VoteHint(std::u16string_view vote) {
  // The first match wins, so a vote such as １－５ gets the hyphen hint although its digits are
  // full-width too.
  if (vote.find_first_of(u"－‐−ー") != vote.npos) {
    return u"\nヒント: 全角のハイフンがあります。半角の \"-\" にしてください";
  }
  if (vote.find_first_of(u"０１２３４５６７８９") != vote.npos) {
    return u"\nヒント: 全角の数字があります。半角の数字にしてください";
  }
  if (vote.find_first_of(u",，、") != vote.npos) {
    return u"\nヒント: 票の区切りは「, 」(半角のカンマと半角スペース 1 つ) です";
  }
  return {};
}

std::u16string VoteWithoutHyphen(std::u16string_view path, std::int64_t line,
                                 std::u16string_view name, std::u16string_view vote) {
  // The hint looks at the whole vote, not at the excerpt, so it may concern a character past the
  // cut.
  return Join({u"投票に \"-\" がありません", LineItems(path, line), u"\nキャラクター: ",
               Excerpt(name), u"\n投票: ", Quoted(vote), VoteHint(vote)});
}

std::u16string BadPostIndex(std::u16string_view path, std::int64_t line, std::u16string_view name,
                            std::u16string_view vote) {
  return Join({u"投票のレス番号が正しくありません (0 から 32767 の数字)", LineItems(path, line),
               u"\nキャラクター: ", Excerpt(name), u"\n投票: ", Quoted(vote), VoteHint(vote)});
}

std::u16string OutOfMemory(std::u16string_view path) {
  return Join({kOutOfMemory, FileLine(path)});
}

std::u16string LogFailed(LogError error, std::u16string_view path, std::u16string_view key,
                         const FileResult& why, const std::u16string& currentFolder) {
  // Tested before `error`, since a NUL in the name says more than any LogError does. This message
  // shows `path` as it was given, not in the system's form.
  if (why.problem() == FileResult::Problem::kNulInName) {
    return Join({u"スレッドキーまたはフォルダーに NUL 文字があり、どのファイルも指せません",
                 FileLine(path), u"\nスレッドキー: ", Quoted(key)});
  }
  // The last text serves every remaining value, kNone included, so call this only for a log that
  // failed.
  std::u16string_view what = error == LogError::kMissing ? u"スレッドログが存在しません"
                             : error == LogError::kCannotOpen ? u"スレッドログを開けません"
                             : error == LogError::kReadFailed
                                 ? u"スレッドログを読み込めません"
                                 : u"スレッドログの行が多すぎます (32767 行まで)";
  const std::u16string system = LogPathForSystem(path);
  const bool relative = IsRelativePath(system) && !currentFolder.empty();
  // The three pieces of the note depend on the same flag, so its bracket opens and closes
  // together.
  return Join({what, FileLine(PathTried(system, currentFolder)),
               relative ? u"\n(1 行目のフォルダーは今のフォルダー " : u"",
               relative ? PathExcerpt(currentFolder) : u"", relative ? u" から探します)" : u"",
               u"\nスレッドキー: ", Quoted(key), ReasonLine(why)});
}

}  // namespace kelvora::messages
