#pragma once

// A TextReader over any source of code-page-932 bytes. Lines are cut on the raw bytes, which is
// exact: CR and LF are never the second byte of a double-byte character, and a lead byte right
// before a line break is a bad byte whichever way it is cut.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_files.h"

namespace kelvora {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `size` bytes; returns how many (0 at the end), or -1 on an I/O error.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

class LineReader : public TextReader {
 public:
  explicit LineReader(std::unique_ptr<ByteSource> source);

  bool AtEndOfStream() override;
  std::u16string ReadLine() override;
  std::string_view ReadLineBytes() override;
  bool ok() const override { return ok_; }

 private:
  bool Fill();  // reads more bytes after the unread ones; false at the end or on an error

  std::unique_ptr<ByteSource> source_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool end_ = false;
  bool ok_ = true;
};

}  // namespace kelvora
