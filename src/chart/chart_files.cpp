/*
 * Passes each picture's path and bytes on to a TextFiles layer, either one it owns or the
 * caller's, which must outlive this object.
 */
#include "chart/chart_files.h"

#include "platform/native_text_files.h"

namespace kelvora {

NativeChartFiles::NativeChartFiles()
    : own_(std::make_unique<NativeTextFiles>()), files_(own_.get()) {}

NativeChartFiles::NativeChartFiles(TextFiles& files) : files_(&files) {}

NativeChartFiles::~NativeChartFiles() = default;

FileResult NativeChartFiles::Replace(std::u16string_view path, std::string_view bytes) {
  return files_->ReplaceFile(path, bytes);
}

}  // namespace kelvora
