/*
 * Builds the Japanese texts for a table that cannot be read and for a chart or ranking that cannot
 * be written, and the questions asked before a file is replaced. The functions share one pattern:
 * a first sentence, then item lines from FileLine for a path alone, LineItems where a line number
 * and its text are known, or ReasonLine for the system's reason. They keep no state and only
 * return text, so showing it is up to the caller.
 */
#include "chart/table_messages.h"

#include "platform/decimal_text.h"
#include "platform/text_join.h"
#include "run/messages.h"

namespace kelvora::messages {
std::u16string CannotOpenTable(std::u16string_view path, const FileResult& why) {
  return Join({u"表ファイルを開けません", FileLine(path), ReasonLine(why)});
}

std::u16string CannotReadTable(std::u16string_view path) {
  return Join({u"表ファイルを読み込めません", FileLine(path)});
}

// The line number is fixed at 1, since the header can only be the first line.
std::u16string BadTableHeader(std::u16string_view path, std::u16string_view text) {
  return Join({u"表ファイルの見出し行が正しくありません (\"Charactor\" で始まるはずです)",
               LineItems(path, 1, text)});
}

// `hour` is the hour the row should have, not the one found there. A wrong third line is reported
// with hour 1, and the text it really holds follows in the line items.
std::u16string BadTableHour(std::u16string_view path, std::int64_t line, std::u16string_view text,
                            int hour) {
  return Join({u"表ファイルの時刻の列が正しくありません (", ToDecimal(hour), u":00 のはずです)",
               LineItems(path, line, text)});
}

// Both numbers include the hour's own cell, so a header with two names expects 3.
std::u16string BadTableCells(std::u16string_view path, std::int64_t line, std::u16string_view text,
                             std::size_t cells, std::size_t expected) {
  return Join({u"表ファイルの列の数が見出し行と合いません", LineItems(path, line, text),
               u"\n列の数: ", ToDecimal(static_cast<std::int64_t>(cells)), u" (見出し行: ",
               ToDecimal(static_cast<std::int64_t>(expected)), u")"});
}

// `name` tells which column is wrong. The brackets around `count` keep an empty cell visible, as
// 「」.
std::u16string BadTableCount(std::u16string_view path, std::int64_t line, std::u16string_view text,
                             std::u16string_view name, std::u16string_view count) {
  return Join({u"表ファイルの票数が正しくありません (0 から 32767 の数字)",
               LineItems(path, line, text), u"\nキャラクター: ", Excerpt(name), u"\n票数: 「",
               Excerpt(count), u"」"});
}

// `lines` counts the header too: a header with 20 rows gives 21, an empty file 0.
std::u16string TableTooShort(std::u16string_view path, std::int64_t lines) {
  return Join({u"表ファイルの行が足りません (見出し行と 0:00 から 23:00 の 25 行が必要です)",
               FileLine(path), u"\n行数: ", ToDecimal(lines)});
}

std::u16string TableTooLong(std::u16string_view path, std::int64_t line, std::u16string_view text) {
  return Join({u"表ファイルの 23:00 の行の後に余分な行があります", LineItems(path, line, text)});
}

std::u16string CannotWriteChart(std::u16string_view path, const FileResult& why) {
  return Join({u"グラフを書き込めません", FileLine(path), ReasonLine(why)});
}

std::u16string CannotWriteRanking(std::u16string_view path, const FileResult& why) {
  return Join({u"順位を書き込めません", FileLine(path), ReasonLine(why)});
}

std::u16string AskReplaceChart(std::u16string_view path) {
  return Join({u"グラフのファイルは存在しますが、置き換えますか？", FileLine(path)});
}

std::u16string AskReplaceRanking(std::u16string_view path) {
  return Join({u"順位のファイルは存在しますが、置き換えますか？", FileLine(path)});
}

std::u16string NoPngInThisBuild(std::u16string_view path) {
  return Join({u"このビルドは PNG を書けません (SVG で書いてください)", FileLine(path)});
}

}  // namespace kelvora::messages
