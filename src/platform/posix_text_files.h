#pragma once

// Text files on a POSIX system. A path is handed to the system exactly as given: its text is
// turned back into the bytes it came from (see PathFromBytes), and "\" is an ordinary
// character of a name.
//
// A table replaces its target by rename(2), after the new bytes are on disk, so the target holds
// the old table or the new one, never a mix. The new file gets the old one's permission bits
// (never set-user-ID or set-group-ID) and, where the process may, its owner and group; until
// then it is readable by its owner only. A link at the target is followed, also one that points
// to no file yet, whose target is then created. Other hard links to the old table keep the old
// table: the name given is what gets the new file.

#include <string>

#include "platform/read_files.h"
#include "platform/text_files.h"

namespace kelvora {

class PosixTextFiles : public TextFiles {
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

// The bytes the system takes for a path. Fails for a path with a NUL (it would name another
// file) or a lone surrogate that stands for no byte.
FileResult NativePath(std::u16string_view path, std::string& native);

}  // namespace kelvora
