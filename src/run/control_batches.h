#pragma once

// The control file read on one thread and its vote lines cut and classified on others. Past its
// first mebibyte, the reading thread copies whole lines into batches of about 64 KiB and hands
// them over; any thread (a helper, or the reader itself when no helper is free) classifies a
// batch; the reader then takes the classified batches in file order, so what it makes of them is
// what one thread reading line by line would make. At most kInFlight batches exist at a time, so
// the memory stays bounded whatever the file's size: the reader classifies a batch itself rather
// than wait, and waits only for a batch that another thread is classifying.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/control_file.h"

namespace kelvora {

struct LineBatch {
  // What the classification made of a line (else the number of votes cut from it, each with a
  // listed key or with none).
  static constexpr std::uint32_t kReadInOrder = UINT32_MAX;  // for the reader to interpret
  static constexpr std::uint32_t kNoVotes = UINT32_MAX - 1;  // neither votes nor a character

  std::int64_t firstLine = 0;          // the number of the first line
  std::string bytes;                   // the lines one after another, without their breaks
  std::vector<std::size_t> ends;       // where each line ends in `bytes`
  std::vector<std::uint32_t> votes;    // per line, as above
  std::vector<std::size_t> timedEnds;  // per line, where its listed votes end in `timed`
  std::vector<CompactVote> timed;      // the listed votes of every line, in order

  void Add(std::string_view line) {
    bytes += line;
    ends.push_back(bytes.size());
  }
  std::size_t size() const { return ends.size(); }
  std::string_view Line(std::size_t k) const {
    const std::size_t start = k == 0 ? 0 : ends[k - 1];
    return std::string_view(bytes).substr(start, ends[k] - start);
  }
};

// Cuts and classifies every line of a batch (control_file.cpp).
void ClassifyBatch(LineBatch& batch, const KeyIndex& keys);

class ControlBatches {
 public:
  static constexpr std::size_t kBatchBytes = 1 << 16;
  static constexpr std::size_t kInFlight = 8;
  using Join = std::function<std::optional<std::u16string>(const LineBatch&)>;

  // A control file's first kBytesAlone bytes are read line by line.
  static constexpr std::size_t kBytesAlone = 1 << 20;

  explicit ControlBatches(const KeyIndex& keys, std::size_t bytesAlone = kBytesAlone)
      : keys_(keys), bytesAlone_(bytesAlone) {}
  std::size_t bytesAlone() const { return bytesAlone_; }

  // Helpers: classifies the oldest batch waiting for it; false when none waits.
  bool HelpOnce();
  // Classifies batches as they come, until the reading has finished.
  void HelpUntilRead();

  // The reader: an empty batch to fill (there is always room after Submit).
  LineBatch& Open(std::int64_t firstLine);
  // Hands the open batch over, and gives `join` the classified batches in order (the stop it
  // returns ends the reading); with `last`, every batch to the last one.
  std::optional<std::u16string> Submit(bool last, const Join& join);
  // No more batches: the helpers return. The reader calls it however it ends.
  void FinishReading();

 private:
  enum class State { kFree, kOpen, kFilled, kClassifying, kClassified };
  struct Slot {
    LineBatch batch;
    State state = State::kFree;
    std::exception_ptr failure;
  };

  Slot& At(std::size_t k) { return slots_[(head_ + k) % kInFlight]; }
  void Classify(Slot& slot, std::unique_lock<std::mutex>& lock);

  const KeyIndex& keys_;
  std::size_t bytesAlone_;
  std::mutex mutex_;
  // Apart, so that a change wakes only who waits for it: a helper for a filled batch, the
  // reader for a classified one (with one for both, every batch woke every thread).
  std::condition_variable filled_;
  std::condition_variable classified_;
  std::array<Slot, kInFlight> slots_;
  std::size_t head_ = 0;   // the oldest batch in flight
  std::size_t count_ = 0;  // batches in flight, the open one among them
  bool finished_ = false;
};

}  // namespace kelvora
