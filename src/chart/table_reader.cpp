#include "chart/table_reader.h"

#include "chart/table_messages.h"
#include "platform/decimal_text.h"

namespace kelvora {
namespace {

constexpr std::size_t kTableLines = 1 + kHours;
constexpr std::int32_t kMaxCount = 32767;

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
  for (std::size_t row = 1; row < lines.size() && row < kTableLines; ++row) {
    const int hour = static_cast<int>(row) - 1;
    const auto line = static_cast<std::int64_t>(row) + 1;
    std::vector<std::u16string_view> cells = SplitTabs(lines[row]);
    if (cells[0] != ToDecimal(hour) + u":00") {
      return Fail(messages::BadTableHour(path, line, lines[row], hour));
    }
    if (cells.size() != header.size()) {
      return Fail(messages::BadTableCells(path, line, lines[row], cells.size(), header.size()));
    }
    for (std::size_t c = 1; c < cells.size(); ++c) {
      std::optional<std::int32_t> count = ParseCount(cells[c]);
      if (!count) {
        return Fail(messages::BadTableCount(path, line, lines[row], table.names[c - 1], cells[c]));
      }
      table.counts[c - 1][static_cast<std::size_t>(hour)] = *count;
    }
  }
  if (lines.size() < kTableLines) {
    return Fail(messages::TableTooShort(path, static_cast<std::int64_t>(lines.size())));
  }
  if (lines.size() > kTableLines) {
    return Fail(messages::TableTooLong(path, kTableLines + 1, lines[kTableLines]));
  }
  return {std::move(table), {}};
}

TableRead ReadTable(std::u16string_view path, TextFiles& files) {
  std::unique_ptr<TextReader> reader = files.OpenTextFile(path);
  if (!reader) return Fail(messages::CannotOpenTable(path));
  // One line past a table is enough to tell that it is too long: nothing more is read, however
  // large the file.
  std::vector<std::u16string> lines;
  while (lines.size() <= kTableLines && !reader->AtEndOfStream()) {
    lines.push_back(reader->ReadLine());
  }
  if (!reader->ok()) return Fail(messages::CannotReadTable(path));
  return ParseTable(path, lines);
}

}  // namespace kelvora
