#include "platform/line_reader.h"

#include <cstring>

#include "platform/cp932.h"

namespace kelvora {
namespace {
constexpr std::size_t kBlock = 1 << 16;
}

LineReader::LineReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

bool LineReader::Fill() {
  if (end_) return false;
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  std::size_t old = buffer_.size();
  buffer_.resize(old + kBlock);
  std::ptrdiff_t got = source_->Read(buffer_.data() + old, kBlock);
  if (got <= 0) {
    buffer_.resize(old);
    end_ = true;
    if (got < 0) ok_ = false;
    return false;
  }
  buffer_.resize(old + static_cast<std::size_t>(got));
  return true;
}

bool LineReader::AtEndOfStream() {
  return pos_ == buffer_.size() && !Fill();
}

std::string_view LineReader::ReadLineBytes() {
  std::size_t scanned = pos_;
  for (;;) {
    const char* start = buffer_.data() + scanned;
    std::size_t left = buffer_.size() - scanned;
    const void* lf = std::memchr(start, '\n', left);
    const void* cr = std::memchr(start, '\r', lf ? static_cast<const char*>(lf) - start : left);
    const char* stop = static_cast<const char*>(cr ? cr : lf);
    if (stop != nullptr) {
      std::size_t at = static_cast<std::size_t>(stop - buffer_.data());
      if (*stop == '\r' && at + 1 == buffer_.size()) {
        // A CR at the end of what is buffered: an LF may follow in the next block.
        std::size_t offset = at - pos_;
        Fill();
        at = pos_ + offset;
      }
      std::size_t breakLength =
          buffer_[at] == '\r' && at + 1 < buffer_.size() && buffer_[at + 1] == '\n' ? 2 : 1;
      std::string_view line(buffer_.data() + pos_, at - pos_);
      pos_ = at + breakLength;
      return line;
    }
    std::size_t offset = buffer_.size() - pos_;
    if (!Fill()) {
      std::string_view line(buffer_.data() + pos_, buffer_.size() - pos_);
      pos_ = buffer_.size();
      return line;
    }
    scanned = pos_ + offset;
  }
}

std::u16string LineReader::ReadLine() {
  return DecodeCp932(ReadLineBytes());
}

}  // namespace kelvora
