#pragma once

// The check's outputs as tables of text cells: the findings (one a row, in control-file order)
// and every vote with its result, so that two tallymen can compare their runs line by line.
// Written as TSV, CP932 with CR LF through the platform's text files, or UTF-8 for a terminal.
// A TAB or line break inside a cell becomes a space, so a row is always one line of cells.
//
//   種類<TAB>キャラクター<TAB>行<TAB>票<TAB>キー<TAB>番号<TAB>3番目の欄<TAB>説明
//   ログの範囲外<TAB>冬木ゆき<TAB>30<TAB>1073001600-45<TAB>1073001600<TAB>45<TAB><TAB>ログは 30
//   行です…

#include <functional>
#include <string>
#include <vector>

#include "check/findings.h"
#include "platform/text_files.h"

namespace kelvora::check {

using Row = std::vector<std::u16string>;
using Table = std::vector<Row>;

using RowSink = std::function<void(const Row&)>;

// The rows one at a time, the header first, so that a large report is written without holding
// it all twice; the tables are the same rows held.
void FindingRows(const std::vector<Finding>& findings, const RowSink& sink);
void VoteRows(const PollRecord& poll, const std::vector<LogScan>& scans, const RowSink& sink);
Table FindingTable(const std::vector<Finding>& findings);
Table VoteTable(const PollRecord& poll, const std::vector<LogScan>& scans);

// The poll's date, then one line per kind with its count of findings, in the order of Kind:
//   投票日: 2004/01/01   未登録のスレッド: 1   …   ログの文字コード: 0
// (the total, in votes, is StatusLine's)
std::vector<std::u16string> SummaryLines(const CheckResult& result);
std::size_t CountOf(const std::vector<Finding>& findings, Kind kind);

void WriteTsv(const Table& table, TextWriter& writer);  // rows end in CR LF
std::string Utf8Tsv(const Table& table);                // rows end in LF
void WriteTsvRow(const Row& row, TextWriter& writer);
std::string Utf8TsvRow(const Row& row);

}  // namespace kelvora::check
