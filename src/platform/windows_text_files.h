#pragma once

// Text files on Windows, through the wide-character API: paths stay in their "\" form. A table
// replaces its target with MoveFileExW (replace existing, write through) after the new bytes are
// flushed, so the target holds the old table or the new one, never a mix.

#include "platform/text_files.h"

namespace kelvora {

class WindowsTextFiles : public TextFiles {
 public:
  bool FileExists(std::u16string_view path) override;
  bool SameFile(std::u16string_view a, std::u16string_view b) override;
  std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path) override;
  std::unique_ptr<TextWriter> CreateTextFile(std::u16string_view path) override;
};

}  // namespace kelvora
