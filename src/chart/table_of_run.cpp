#include "chart/table_of_run.h"

#include "chart/table_reader.h"

namespace kelvora {

std::optional<ChartTable> TableOfRun(std::u16string_view input, std::u16string_view output,
                                     TextFiles& files, std::u16string& message) {
  TableRead read = ReadTable(output, files);
  if (!read.table) {
    message = read.message;
    return std::nullopt;
  }
  // The title is the control file's second line.
  if (std::unique_ptr<TextReader> control = files.OpenTextFile(input)) {
    for (int line = 1; line <= 2 && !control->AtEndOfStream(); ++line) {
      std::u16string text = control->ReadLine();
      if (line == 2) read.table->title = std::move(text);
    }
  }
  return std::move(read.table);
}

}  // namespace kelvora
