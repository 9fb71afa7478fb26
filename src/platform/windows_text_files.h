#pragma once

// Text files on Windows, through the wide-character API: paths stay in their "\" form. A table
// replaces its target with MoveFileExW (replace existing, write through) after the new bytes are
// flushed, so the target holds the old table or the new one, never a mix. The hidden file the
// table is written to is held without sharing while it exists; one that a killed run left
// behind is held by no one and is removed by the next table made in that folder. Failures give
// the system's own wording (FormatMessageW).

#include "platform/read_files.h"
#include "platform/text_files.h"

namespace kelvora {

class WindowsTextFiles : public TextFiles {
 public:
  using TextFiles::CreateTextFile;
  using TextFiles::OpenTextFile;

  FileResult FileExists(std::u16string_view path) override;
  bool SameFile(std::u16string_view a, std::u16string_view b) override;
  bool SameTarget(std::u16string_view a, std::u16string_view b) override;
  std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path, FileResult& why) override;
  std::unique_ptr<TextWriter> CreateTextFile(std::u16string_view path, FileResult& why) override;
  void StartRun() override { readFiles_.ForgetClosed(); }
  std::u16string CurrentFolder() override;

 private:
  ReadFiles readFiles_;
};

}  // namespace kelvora
