#include "platform/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/cp932.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVORA_SSE2 1
#endif

namespace kelvora {
namespace {

constexpr std::size_t kBlock = 1 << 16;

// The first CR or LF in [from, to), or null. Log lines are short, so both are looked for in one
// pass, sixteen bytes at a time where the processor has the instructions.
const char* FindBreak(const char* from, const char* to) {
#if defined(KELVORA_SSE2)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  auto breaks = [&](const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
  };
  // Four blocks at a time, their bits in one word: most lines are longer than 32 bytes.
  for (; to - from >= 64; from += 64) {
    auto bits = [&](int block) {
      return static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(breaks(from + 16 * block))));
    };
    const std::uint64_t found = bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
    if (found != 0) return from + std::countr_zero(found);
  }
  for (; to - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (mask != 0) return from + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; from < to; ++from) {
    if (*from == '\r' || *from == '\n') return from;
  }
  return nullptr;
}

}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

bool LineReader::Fill() {
  if (atEnd_) return false;
  const std::size_t unread = end_ - begin_;
  if (capacity_ - unread < kBlock) {
    // Grows by doubling, so a long line is copied only a few times.
    const std::size_t capacity = std::max(2 * capacity_, unread + kBlock);
    std::unique_ptr<char[]> data(new char[capacity]);
    if (unread > 0) std::memcpy(data.get(), data_.get() + begin_, unread);
    data_ = std::move(data);
    capacity_ = capacity;
  } else if (begin_ > 0 && unread > 0) {
    std::memmove(data_.get(), data_.get() + begin_, unread);
  }
  begin_ = 0;
  end_ = unread;
  const std::ptrdiff_t got = source_->Read(data_.get() + end_, capacity_ - end_);
  if (got <= 0) {
    atEnd_ = true;
    if (got < 0) ok_ = false;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineReader::AtEndOfStream() {
  return begin_ == end_ && !Fill();
}

std::string_view LineReader::ReadLinePiece(std::size_t limit, bool& lineEnds) {
  limit = std::max<std::size_t>(limit, 1);
  std::size_t scanned = 0;  // bytes after begin_ known to hold no line break
  for (;;) {
    const std::size_t buffered = end_ - begin_;
    const std::size_t window = std::min(buffered, limit);
    const char* start = data_.get() + begin_;
    if (const char* stop = FindBreak(start + scanned, start + window)) {
      std::size_t at = static_cast<std::size_t>(stop - start);
      if (*stop == '\r' && at + 1 == buffered) {
        Fill();  // a CR at the end of what is buffered: an LF may follow in the next block
        start = data_.get() + begin_;
      }
      const std::size_t length = end_ - begin_;
      const std::size_t breakLength =
          start[at] == '\r' && at + 1 < length && start[at + 1] == '\n' ? 2 : 1;
      begin_ += at + breakLength;
      lineEnds = true;
      return std::string_view(start, at);
    }
    if (buffered >= limit) {
      begin_ += limit;
      lineEnds = false;
      return std::string_view(start, limit);
    }
    scanned = window;
    if (!Fill()) {
      const std::string_view rest(data_.get() + begin_, end_ - begin_);
      begin_ = end_;
      lineEnds = true;
      return rest;
    }
  }
}

std::string_view LineReader::ReadLineBytes() {
  bool lineEnds = false;
  return ReadLinePiece(std::numeric_limits<std::size_t>::max(), lineEnds);
}

std::u16string LineReader::ReadLine() {
  return DecodeCp932(ReadLineBytes());
}

}  // namespace kelvora
