#pragma once

// Reads back a table in exactly the form a run writes it (CP932, TAB between cells):
//   Charactor<TAB>春野さくら<TAB>秋月かえで
//   0:00<TAB>0<TAB>3
//   …
//   23:00<TAB>15<TAB>27
// A header that starts with "Charactor", then the 24 rows 0:00 … 23:00 in order, each with one
// count (0 … 32767, written as a run writes it: no sign, no leading zero) per name, and nothing
// after. Anything else gives a message that names the file, the line and its text.
// The chart's title is not in the table: the reader gives the file's name as the title.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_table.h"
#include "platform/text_files.h"

namespace kelvora {

struct TableRead {
  std::optional<ChartTable> table;  // set when the file is a table
  std::u16string message;           // why not, otherwise
};

TableRead ReadTable(std::u16string_view path, TextFiles& files);

// The same check over lines already read (without their line breaks).
TableRead ParseTable(std::u16string_view path, const std::vector<std::u16string>& lines);

// The last part of a path, after its last "\" or "/": the title of a table read from a file.
std::u16string FileName(std::u16string_view path);

}  // namespace kelvora
