#include "chart/chart_files.h"

#include "platform/native_text_files.h"

namespace kelvora {

FileResult NativeChartFiles::Replace(std::u16string_view path, std::string_view bytes) {
  // The callers keep a picture off the run's own files (its name ends in .svg or .png), so a
  // TextFiles of its own serves: it only replaces.
  NativeTextFiles files;
  return files.ReplaceFile(path, bytes);
}

}  // namespace kelvora
