#include "run/messages.h"

#include "chara/decimal_text.h"

namespace kelvora::messages {
namespace {

std::u16string Join(std::initializer_list<std::u16string_view> parts) {
  std::u16string text;
  for (std::u16string_view part : parts) text += part;
  return text;
}

std::u16string FileLine(std::u16string_view path) {
  return Join({u"\nファイル: ", path});
}

std::u16string LineItems(std::u16string_view path, std::int64_t line) {
  return Join({FileLine(path), u"\n行: ", ToDecimal(line)});
}

std::u16string Quoted(std::u16string_view name) {
  return Join({u"「", name, u"」"});
}

}  // namespace

std::u16string SameFile(std::u16string_view path) {
  return Join({u"Input file と Output file が同じファイルです", FileLine(path)});
}

std::u16string CannotOpenInput(std::u16string_view path) {
  return Join({u"Input file を開けません", FileLine(path)});
}

std::u16string CannotReadInput(std::u16string_view path) {
  return Join({u"Input file を読み込めません", FileLine(path)});
}

std::u16string CannotCreateOutput(std::u16string_view path) {
  return Join({u"Output file を作成できません", FileLine(path)});
}

std::u16string CannotWriteOutput(std::u16string_view path) {
  return Join({u"Output file に書き込めません", FileLine(path)});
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
  return Join({u"Input file の投票行がキャラクター行より前にあります", LineItems(path, line),
               u"\n内容: ", text});
}

std::u16string TabInName(std::u16string_view path, std::int64_t line, std::u16string_view text) {
  return Join({u"キャラクター名に TAB があります (表の列がずれるため使えません)",
               LineItems(path, line), u"\n内容: ", text});
}

std::u16string TooManyCharacters(std::u16string_view path, std::int64_t line,
                                 std::u16string_view text) {
  return Join(
      {u"キャラクターが多すぎます (32767 人まで)", LineItems(path, line), u"\n内容: ", text});
}

std::u16string TooManyVotes(std::u16string_view path, std::int64_t line, std::u16string_view name) {
  return Join(
      {u"キャラクター", Quoted(name), u"の投票が多すぎます (32767 票まで)", LineItems(path, line)});
}

std::u16string VoteWithoutHyphen(std::u16string_view path, std::int64_t line,
                                 std::u16string_view name, std::u16string_view vote) {
  return Join({u"投票に \"-\" がありません", LineItems(path, line), u"\nキャラクター: ", name,
               u"\n投票: ", Quoted(vote)});
}

std::u16string BadPostIndex(std::u16string_view path, std::int64_t line, std::u16string_view name,
                            std::u16string_view vote) {
  return Join({u"投票のレス番号が正しくありません (0 から 32767 の数字)", LineItems(path, line),
               u"\nキャラクター: ", name, u"\n投票: ", Quoted(vote)});
}

std::u16string OutOfMemory(std::u16string_view path) {
  return Join({u"メモリが足りないため実行できません", FileLine(path)});
}

std::u16string LogFailed(LogError error, std::u16string_view path, std::u16string_view key) {
  std::u16string_view what = error == LogError::kMissing ? u"スレッドログが存在しません"
                             : error == LogError::kCannotOpen ? u"スレッドログを開けません"
                             : error == LogError::kReadFailed
                                 ? u"スレッドログを読み込めません"
                                 : u"スレッドログの行が多すぎます (32767 行まで)";
  return Join({what, FileLine(path), u"\nスレッドキー: ", Quoted(key)});
}

}  // namespace kelvora::messages
