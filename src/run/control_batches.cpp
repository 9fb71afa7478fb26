#include "run/control_batches.h"

namespace kelvora {

void ControlBatches::Classify(Slot& slot, std::unique_lock<std::mutex>& lock) {
  slot.state = State::kClassifying;
  lock.unlock();
  std::exception_ptr failure;
  try {
    ClassifyBatch(slot.batch, keys_);
  } catch (...) {
    failure = std::current_exception();  // given to the reader, which is waiting for the batch
  }
  lock.lock();
  slot.failure = failure;
  slot.state = State::kClassified;
  classified_.notify_one();  // the reader alone waits for it
}

bool ControlBatches::HelpOnce() {
  std::unique_lock lock(mutex_);
  if (finished_) return false;
  for (std::size_t k = 0; k < count_; ++k) {
    if (At(k).state == State::kFilled) {
      Classify(At(k), lock);
      return true;
    }
  }
  return false;
}

void ControlBatches::HelpUntilRead() {
  for (;;) {
    if (HelpOnce()) continue;
    std::unique_lock lock(mutex_);
    if (finished_) return;
    filled_.wait(lock, [&] {
      if (finished_) return true;
      for (std::size_t k = 0; k < count_; ++k) {
        if (At(k).state == State::kFilled) return true;
      }
      return false;
    });
  }
}

LineBatch& ControlBatches::Open(std::int64_t firstLine) {
  std::lock_guard lock(mutex_);
  Slot& slot = At(count_++);
  slot.state = State::kOpen;
  slot.failure = nullptr;
  LineBatch& batch = slot.batch;
  // Emptied, not freed: the batches' buffers serve again and again.
  batch.firstLine = firstLine;
  batch.bytes.clear();
  batch.ends.clear();
  batch.votes.clear();
  batch.timedEnds.clear();
  batch.timed.clear();
  return batch;
}

std::optional<std::u16string> ControlBatches::Submit(bool last, const Join& join) {
  std::unique_lock lock(mutex_);
  At(count_ - 1).state = State::kFilled;
  filled_.notify_one();  // one batch, for one helper
  for (;;) {
    while (count_ > 0 && At(0).state == State::kClassified) {
      Slot& head = At(0);
      lock.unlock();
      if (head.failure) std::rethrow_exception(head.failure);
      std::optional<std::u16string> stop = join(head.batch);
      lock.lock();
      head.state = State::kFree;
      head_ = (head_ + 1) % kInFlight;
      --count_;
      if (stop) return stop;
    }
    if (count_ == 0 || (!last && count_ < kInFlight)) return std::nullopt;
    // The oldest batch is not classified yet: the reader classifies one itself rather than
    // wait, and waits only when every one is taken by a helper.
    std::size_t filled = 0;
    while (filled < count_ && At(filled).state != State::kFilled) ++filled;
    if (filled < count_) {
      Classify(At(filled), lock);
    } else {
      classified_.wait(lock, [&] { return At(0).state == State::kClassified; });
    }
  }
}

void ControlBatches::FinishReading() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  filled_.notify_all();
}

}  // namespace kelvora
