#pragma once

// Where a picture (SVG or PNG bytes) is written. A picture replaces an existing file exactly as
// the table does (TextFiles::ReplaceFile): whole or not at all, through a private, locked
// temporary file that an interrupted run removes, keeping the old file's mode and owner and
// writing through a link. Paths are used as given, in the form of the system the program runs on.

#include <memory>
#include <string_view>

#include "platform/file_result.h"
#include "platform/text_files.h"

namespace kelvora {

class ChartFiles {
 public:
  virtual ~ChartFiles() = default;
  // Fails, saying why, when the file could not be written; an existing file is then left as it
  // was.
  virtual FileResult Replace(std::u16string_view path, std::string_view bytes) = 0;
};

// The system's files. Given the run's TextFiles, a picture is also kept off every file the run
// read (its logs, the table a chart was drawn from), as each of the run's outputs is.
class NativeChartFiles : public ChartFiles {
 public:
  NativeChartFiles();  // a file layer of its own
  explicit NativeChartFiles(TextFiles& files);
  ~NativeChartFiles() override;
  FileResult Replace(std::u16string_view path, std::string_view bytes) override;

 private:
  std::unique_ptr<TextFiles> own_;
  TextFiles* files_;
};

}  // namespace kelvora
