#include "chart/table_reader.h"

#include <algorithm>

#include "chart/table_messages.h"
#include "platform/cp932.h"
#include "platform/decimal_text.h"

namespace kelvora {
namespace {

constexpr std::size_t kTableLines = 1 + kHours;
constexpr std::int32_t kMaxCount = 32767;
// Enough of a line to quote it in a message (which shows 200 characters of it).
constexpr std::size_t kQuotedBytes = 1024;
constexpr std::size_t kPiece = 1 << 16;

std::vector<std::u16string_view> SplitTabs(std::u16string_view line) {
  std::vector<std::u16string_view> cells;
  for (;;) {
    std::size_t tab = line.find(u'\t');
    cells.push_back(line.substr(0, tab));
    if (tab == std::u16string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

// A count as a run writes it: "0", "7", "32767"; not "", "-1", "07", "+3" or "32768".
std::optional<std::int32_t> ParseCount(std::u16string_view text) {
  if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == u'0')) return {};
  std::int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return {};
    value = value * 10 + (c - u'0');
  }
  if (value > kMaxCount) return {};
  return value;
}

TableRead Fail(std::u16string message) {
  return {std::nullopt, std::move(message)};
}

// One hour's row: its text, or only its start when it is longer than any row can be, and the
// number of its cells, counted over the whole line.
struct Row {
  std::u16string text;
  std::size_t cells = 0;
};

// The rows after a header already read into `table`; `extra` the start of a line past them.
TableRead ParseRows(std::u16string_view path, ChartTable table, const std::vector<Row>& rows,
                    const std::optional<std::u16string>& extra) {
  const std::size_t expected = table.names.size() + 1;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const int hour = static_cast<int>(row);
    const auto line = static_cast<std::int64_t>(row) + 2;
    const std::u16string& text = rows[row].text;
    std::vector<std::u16string_view> cells = SplitTabs(text);
    if (cells[0] != ToDecimal(hour) + u":00") {
      return Fail(messages::BadTableHour(path, line, text, hour));
    }
    if (rows[row].cells != expected) {
      return Fail(messages::BadTableCells(path, line, text, rows[row].cells, expected));
    }
    for (std::size_t c = 1; c < expected; ++c) {
      // A row cut short ends in the cell that made it too long.
      const std::u16string_view cell = c < cells.size() ? cells[c] : cells.back();
      std::optional<std::int32_t> count = c < cells.size() ? ParseCount(cell) : std::nullopt;
      if (!count) {
        return Fail(messages::BadTableCount(path, line, text, table.names[c - 1], cell));
      }
      table.counts[c - 1][static_cast<std::size_t>(hour)] = *count;
    }
  }
  if (rows.size() < kHours) {
    return Fail(messages::TableTooShort(path, static_cast<std::int64_t>(rows.size()) + 1));
  }
  if (extra) return Fail(messages::TableTooLong(path, kTableLines + 1, *extra));
  return {std::move(table), {}};
}

// Reads the rest of a line, counting its TABs.
std::size_t CountTabsToLineEnd(TextReader& reader) {
  std::size_t tabs = 0;
  for (bool lineEnds = false; !lineEnds;) {
    const std::string_view piece = reader.ReadLinePiece(kPiece, lineEnds);
    tabs += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\t'));
  }
  return tabs;
}

bool IsLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// How much of `bytes` is whole characters: all but a lead byte at the very end.
std::size_t WholeCharacters(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) at += IsLeadByte(bytes[at]) ? 2 : 1;
  return at > bytes.size() ? bytes.size() - 1 : bytes.size();
}

// The header, read piece by piece and decoded into its names as it comes (a TAB is never part
// of a double-byte character), so that a huge header takes its names' memory and little more.
// False when it does not start with "Charactor"; `shown` holds its start for the message.
bool ReadHeader(TextReader& reader, ChartTable& table, std::u16string& shown) {
  std::u16string cell;
  char carried[2] = {};  // a lead byte whose second byte is in the next piece
  bool carrying = false;
  bool first = true;
  bool lineEnds = false;
  while (!lineEnds) {
    const std::string_view piece = reader.ReadLinePiece(kPiece, lineEnds);
    if (shown.size() < kQuotedBytes) {
      shown += DecodeCp932(piece.substr(0, kQuotedBytes - shown.size()));
    }
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = piece.find('\t', start);
      std::string_view bytes = piece.substr(start, tab - start);
      if (carrying && !bytes.empty()) {
        carried[1] = bytes.front();
        AppendDecodedCp932(std::string_view(carried, 2), cell);
        carrying = false;
        bytes.remove_prefix(1);
      }
      const bool cellEnds = tab != std::string_view::npos || lineEnds;
      const std::size_t whole = cellEnds ? bytes.size() : WholeCharacters(bytes);
      AppendDecodedCp932(bytes.substr(0, whole), cell);
      if (whole < bytes.size()) {
        carried[0] = bytes.back();
        carrying = true;
      }
      if (!cellEnds) break;
      if (carrying) AppendDecodedCp932(std::string_view(carried, 1), cell);  // a lone lead byte
      carrying = false;
      if (first) {
        if (cell != u"Charactor") return false;
        first = false;
      } else {
        table.names.push_back(std::move(cell));
      }
      cell.clear();
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  return true;
}

}  // namespace

std::u16string FileName(std::u16string_view path) {
  std::size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

TableRead ParseTable(std::u16string_view path, const std::vector<std::u16string>& lines) {
  if (lines.empty()) return Fail(messages::TableTooShort(path, 0));
  std::vector<std::u16string_view> header = SplitTabs(lines[0]);
  if (header[0] != u"Charactor") return Fail(messages::BadTableHeader(path, lines[0]));
  ChartTable table;
  table.title = FileName(path);
  table.names.assign(header.begin() + 1, header.end());
  table.counts.resize(table.names.size());
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size() && i < kTableLines; ++i) {
    rows.push_back({lines[i], SplitTabs(lines[i]).size()});
  }
  std::optional<std::u16string> extra;
  if (lines.size() > kTableLines) extra = lines[kTableLines];
  return ParseRows(path, std::move(table), rows, extra);
}

TableRead ReadTable(std::u16string_view path, TextFiles& files) {
  FileResult why;
  std::unique_ptr<TextReader> reader = files.OpenTextFile(path, why);
  if (!reader) return Fail(messages::CannotOpenTable(path, why));
  // Memory stays bounded by the table: the names are held once, a row only as long as a row of
  // this many names can be, and of a line past the table only what a message quotes.
  ChartTable table;
  table.title = FileName(path);
  std::u16string header;
  if (reader->AtEndOfStream()) {
    if (!reader->ok()) return Fail(messages::CannotReadTable(path));
    return Fail(messages::TableTooShort(path, 0));
  }
  if (!ReadHeader(*reader, table, header)) {
    if (!reader->ok()) return Fail(messages::CannotReadTable(path));
    return Fail(messages::BadTableHeader(path, header));
  }
  table.counts.resize(table.names.size());
  const std::size_t longestRow = 16 + 6 * table.names.size();  // "23:00" and a TAB, 5 digits each
  std::vector<Row> rows;
  while (rows.size() < kHours && !reader->AtEndOfStream()) {
    bool lineEnds = false;
    const std::string_view piece = reader->ReadLinePiece(longestRow, lineEnds);
    Row& row = rows.emplace_back();
    row.text = DecodeCp932(piece);
    row.cells = 1 + static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\t'));
    if (!lineEnds) row.cells += CountTabsToLineEnd(*reader);
  }
  std::optional<std::u16string> extra;
  if (rows.size() == kHours && !reader->AtEndOfStream()) {
    bool lineEnds = false;
    extra = DecodeCp932(reader->ReadLinePiece(kQuotedBytes, lineEnds));
  }
  if (!reader->ok()) return Fail(messages::CannotReadTable(path));
  return ParseRows(path, std::move(table), rows, extra);
}

}  // namespace kelvora
