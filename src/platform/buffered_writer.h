#pragma once

// A TextWriter that encodes into memory and hands the finished bytes over at Commit: a table or
// a picture is small, and holding it back means nothing reaches the disk before the whole run
// succeeded.

#include <string>
#include <string_view>

#include "platform/text_files.h"

namespace kelvora {

class BufferedWriter : public TextWriter {
 public:
  void Write(std::u16string_view text) override;
  void WriteLine() override;
  void WriteBytes(std::string_view bytes) override;
  FileResult Commit() override;

 protected:
  // Puts `bytes` in place of the target; called once, from Commit.
  virtual FileResult Store(const std::string& bytes) = 0;

 private:
  std::string bytes_;
  bool committed_ = false;
};

}  // namespace kelvora
