#pragma once

// A few worker threads that run a task for each item handed to them, while the thread that hands
// them out goes on with its own work. Finish waits until every item is done; an exception thrown
// by a task is rethrown there.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kelvora {

template <class Item>
class WorkQueue {
 public:
  WorkQueue(std::size_t workers, std::function<void(Item)> task) : task_(std::move(task)) {
    for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~WorkQueue() { Stop(); }
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Push(Item item) {
    if (threads_.empty()) {
      task_(std::move(item));  // no workers: the caller does the work itself
      return;
    }
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(item));
    }
    ready_.notify_one();
  }

  void Finish() {
    Stop();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  void Work() {
    for (;;) {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
      if (items_.empty()) return;
      Item item = std::move(items_.front());
      items_.pop_front();
      lock.unlock();
      try {
        task_(std::move(item));
      } catch (...) {
        std::lock_guard failed(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
    }
  }

  std::function<void(Item)> task_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Item> items_;
  bool closed_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace kelvora
