/*
 * Turns findings and checked votes into rows of text cells, and rows into TSV lines. FindingRows
 * and VoteRows push rows into a sink, so a caller can write them as they come; the two table
 * functions pass a sink that stores the same rows. The text-file and UTF-8 writers both go through
 * JoinRow, so their cells agree and just the encoding and line end differ.
 */
#include "check/report.h"

#include "check/check_context.h"
#include "platform/decimal_text.h"
#include "platform/text_join.h"
#include "platform/utf8.h"

namespace kelvora::check {
namespace {

// Swaps one character for one space, so a CR LF inside a cell becomes two spaces.
std::u16string Cell(std::u16string text) {
  for (char16_t& c : text) {
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  }
  return text;
}

std::u16string JoinRow(const Row& row) {
  std::u16string line;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i) line += u'\t';
    line += Cell(row[i]);
  }
  return line;
}

// An unlisted key, an empty vote and a vote never read leave this cell empty; RowOf states their
// case in the next column.
std::u16string TimeRead(const CheckedVote& vote) {
  switch (vote.state) {
    case VoteState::kTimed:
      return TimeText(vote.time);
    case VoteState::kNoTime:
      return u"なし";
    case VoteState::kPastEnd:
      return u"範囲外";
    default:
      return u"";
  }
}

std::u16string RowOf(const CheckedVote& vote) {
  switch (vote.state) {
    case VoteState::kUnlistedKey:
      return u"数えない（未登録のスレッド）";
    case VoteState::kListEnd:
      return u"数えない（空の票）";
    case VoteState::kNeverRead:
      return u"数えない（読まれなかった票）";
    default:
      break;
  }
  // Votes without a time or past the log's end also come here, since they are counted: their row
  // follows from vote.time. A row of 20 is written as 20:00.
  const std::optional<int> row = FirstRow(vote.time);
  return row ? ToDecimal(*row) + u":00" : u"なし（締切後）";
}

}  // namespace

void FindingRows(const std::vector<Finding>& findings, const RowSink& sink) {
  sink({u"種類", u"キャラクター", u"行", u"票", u"キー", u"番号", u"3番目の欄", u"説明"});
  for (const Finding& f : findings) {
    sink({std::u16string(KindName(f.kind)), f.character, ToDecimal(f.line), f.vote, f.key, f.post,
          f.field, f.note});
  }
}

void VoteRows(const PollRecord& poll, const std::vector<LogScan>& scans, const RowSink& sink) {
  const CheckContext context(poll, scans);
  sink({u"キャラクター", u"行", u"票", u"キー", u"番号", u"3番目の欄", u"読んだ時刻", u"最初の行"});
  for (const VoteView& view : context.votes()) {
    // About supplies the vote's place and texts; the kind and the empty note passed here reach no
    // cell.
    const Finding f = context.About(view, Kind::kUnlistedKey, {});
    sink({f.character, ToDecimal(f.line), f.vote, f.key, f.post, f.field, TimeRead(*view.vote),
          RowOf(*view.vote)});
  }
}

Table FindingTable(const std::vector<Finding>& findings) {
  Table table;
  FindingRows(findings, [&](const Row& row) { table.push_back(row); });
  return table;
}

Table VoteTable(const PollRecord& poll, const std::vector<LogScan>& scans) {
  Table table;
  VoteRows(poll, scans, [&](const Row& row) { table.push_back(row); });
  return table;
}

std::size_t CountOf(const std::vector<Finding>& findings, Kind kind) {
  std::size_t count = 0;
  for (const Finding& f : findings) count += f.kind == kind;
  return count;
}

std::vector<std::u16string> SummaryLines(const CheckResult& result) {
  std::vector<std::u16string> lines;
  lines.push_back(Join({u"投票日: ", result.pollDate ? DateText(*result.pollDate) : u"不明"}));
  // Needs the values of Kind to run from 0 to kKindCount - 1 without gaps. A kind without findings
  // still gets its line, with 0.
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    lines.push_back(Join({KindName(kind), u": ",
                          ToDecimal(static_cast<std::int64_t>(CountOf(result.findings, kind)))}));
  }
  return lines;
}

void WriteTsvRow(const Row& row, TextWriter& writer) {
  writer.Write(JoinRow(row));
  writer.WriteLine();
}

std::string Utf8TsvRow(const Row& row) {
  return ToUtf8(JoinRow(row)) + '\n';
}

void WriteTsv(const Table& table, TextWriter& writer) {
  for (const Row& row : table) WriteTsvRow(row, writer);
}

std::string Utf8Tsv(const Table& table) {
  std::string text;
  for (const Row& row : table) text += Utf8TsvRow(row);
  return text;
}

}  // namespace kelvora::check
