#pragma once

// Text files on a POSIX system. Every "\" of a path becomes "/" when the file is opened, and
// the path is handed to the system as UTF-8. A table replaces its target by rename(2), after the
// new bytes are on disk, so the target holds the old table or the new one, never a mix.

#include "platform/text_files.h"

namespace kelvora {

class PosixTextFiles : public TextFiles {
 public:
  bool FileExists(std::u16string_view path) override;
  bool SameFile(std::u16string_view a, std::u16string_view b) override;
  std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path) override;
  std::unique_ptr<TextWriter> CreateTextFile(std::u16string_view path) override;
};

// The path as the system takes it: "\" turned into "/", encoded as UTF-8.
std::string NativePath(std::u16string_view path);

}  // namespace kelvora
