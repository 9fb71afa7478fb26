#pragma once

// A TextReader over any source of code-page-932 bytes. Lines are cut on the raw bytes, which is
// exact: CR and LF are never the second byte of a double-byte character, and a lead byte right
// before a line break is a bad byte whichever way it is cut. The reader holds what it has read
// and not yet given out, and a whole line only when asked for one: read in pieces, a line of any
// length takes no more than its piece and a block.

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
  std::string_view ReadLinePiece(std::size_t limit, bool& lineEnds) override;
  bool ok() const override { return ok_; }

 private:
  // Reads more bytes after the unread ones, which it may move; false at the end or on an error.
  bool Fill();

  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<char[]> data_;  // not zero-filled: only [begin_, end_) is ever read
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;  // the first byte not yet given out
  std::size_t end_ = 0;    // past the last byte read
  bool atEnd_ = false;
  bool ok_ = true;
};

}  // namespace kelvora
