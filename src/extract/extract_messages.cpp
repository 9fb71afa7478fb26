/*
 * Builds the Japanese texts an extraction stops with, each from its arguments alone and returned
 * as a new string. Texts about one line of a file share messages::LineItems for the path, line and
 * text. The others add their own items, each label after a line break, with names, keys and paths
 * passed through Excerpt or PathExcerpt.
 */
#include "extract/extract_messages.h"

#include "platform/decimal_text.h"
#include "platform/text_join.h"
#include "run/messages.h"

namespace kelvora::extract {
std::u16string EmptyName(std::u16string_view path, std::int64_t line, std::u16string_view text) {
  return Join({u"雛形のキャラクター名が空です", messages::LineItems(path, line, text)});
}

// `line` is where the name comes again and `firstLine` where it stood before, so one message leads
// to both places.
std::u16string SameName(std::u16string_view path, std::int64_t line, std::u16string_view text,
                        std::int64_t firstLine) {
  return Join({u"雛形に同じ名前のキャラクターがあります", messages::LineItems(path, line, text),
               u"\n先の行: ", ToDecimal(firstLine)});
}

// `alias` may be a name or an alias, as the wording covers both; `owner` is the other character
// that has it.
std::u16string AliasTaken(std::u16string_view path, std::int64_t line, std::u16string_view text,
                          std::u16string_view alias, std::u16string_view owner) {
  return Join({u"名前か別名がほかのキャラクターの名前か別名と同じです",
               messages::LineItems(path, line, text), u"\n名前: 「", messages::Excerpt(alias),
               u"」\nほかのキャラクター: ", messages::Excerpt(owner)});
}

std::u16string AliasBeforeCharacter(std::u16string_view path, std::int64_t line,
                                    std::u16string_view text) {
  return Join({u"別名の行がキャラクター行より前にあります", messages::LineItems(path, line, text)});
}

std::u16string AliasWithComma(std::u16string_view path, std::int64_t line,
                              std::u16string_view text) {
  return Join({u"別名の行に \", \" があります (別名は「、」で区切ります)",
               messages::LineItems(path, line, text)});
}

// The figures are `dated` over all `lines`, while LogsFault judges against the lines that are not
// deleted: with 100 lines, 40 deleted and 29 dated, 58 < 60 makes the log foreign and the text
// shows 29 / 100.
std::u16string ForeignLog(std::u16string_view path, std::u16string_view key, std::int64_t lines,
                          std::int64_t dated, bool fourth) {
  return Join({u"スレッドログの形式が違います (3 番目の欄に日付がない行がほとんどです)",
               u"\nファイル: ", messages::PathExcerpt(path), u"\nスレッドキー: 「",
               messages::Excerpt(key), u"」\n3 番目の欄に日付がある行: ", ToDecimal(dated), u" / ",
               ToDecimal(lines),
               fourth ? u"\n4 番目の欄に日付があり、別の掲示板の形式のログのようです" : u""});
}

// MostMatchedDate gives no date in just this case, when no post names an entrant.
std::u16string NoPollDate() {
  return u"投票日を決められません (名簿の名前を書いた書き込みがありません)。投票日を指定して"
         u"ください";
}

std::u16string EmptyMarker() {
  return u"名前を囲む記号が空です。開きと閉じの記号を指定してください";
}

// The sample shows the zero-padded form that ParseDate insists on.
std::u16string BadPollDate(std::u16string_view date) {
  return Join({u"投票日は 2026/01/18 の形で指定してください\n投票日: ", messages::Excerpt(date)});
}

std::u16string BadCodePattern(std::u16string_view pattern) {
  return Join({u"投票コードの正規表現が正しくありません\n正規表現: ", messages::Excerpt(pattern)});
}

// `why` is appended as it comes, right after the path, so it has to bring its own line break.
std::u16string CannotWriteList(std::u16string_view path, std::u16string_view why) {
  return Join({u"書き込みの一覧を書き込めません\nファイル: ", messages::PathExcerpt(path), why});
}

std::u16string ListIsAnInput(std::u16string_view path) {
  return Join(
      {u"書き込みの一覧を雛形、スレッドログ、抽出先のファイルに書くことはできません"
       u"\nファイル: ",
       messages::PathExcerpt(path)});
}

}  // namespace kelvora::extract
