#pragma once

// Where a picture (SVG or PNG bytes) is written. Like the table, a picture replaces an existing
// file whole or not at all: the bytes go to a new file beside the target, which is then renamed
// over it. Paths are in the tool's own form ("\" or "/" between folders).

#include <string_view>

namespace kelvora {

class ChartFiles {
 public:
  virtual ~ChartFiles() = default;
  // False when the file could not be written; an existing file is then left as it was.
  virtual bool Replace(std::u16string_view path, std::string_view bytes) = 0;
};

class NativeChartFiles : public ChartFiles {
 public:
  bool Replace(std::u16string_view path, std::string_view bytes) override;
};

}  // namespace kelvora
