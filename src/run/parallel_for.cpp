/*
 * Threads draw item numbers from one shared atomic counter, so a slow item holds up only the
 * thread running it. The first exception is kept under a mutex and thrown again on the calling
 * thread after the pool is joined.
 */
#include "run/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace kelvora {
namespace {

// Joins every started thread when it goes, also when the calling thread's share throws.
class Joiner {
 public:
  explicit Joiner(std::vector<std::thread>& threads) : threads_(threads) {}
  ~Joiner() {
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }
  Joiner(const Joiner&) = delete;
  Joiner& operator=(const Joiner&) = delete;

 private:
  std::vector<std::thread>& threads_;
};

}  // namespace

std::size_t UsableCpus() {
#if defined(_WIN32)
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
  }
#elif defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<std::size_t>(CPU_COUNT(&set));
  }
#endif
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

void ParallelFor(std::size_t count, std::size_t threads,
                 const std::function<void(std::size_t)>& work, const StartThread& start) {
  threads = std::min(threads, count);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto worker = [&] {
    try {
      // Each number is handed out once; a thread stops at its first number past the end, so the
      // counter may finish above `count`.
      for (std::size_t i = next++; i < count; i = next++) work(i);
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next = count;  // the others stop after their current item
    }
  };
  std::vector<std::thread> pool;
  {
    // Declared after `pool` and in an inner block: the join comes before `failure` is read and
    // before the locals that the workers refer to are gone.
    Joiner joiner(pool);
    try {
      // With the room taken first, push_back does not reallocate, so it cannot throw while holding
      // a running thread.
      pool.reserve(threads - 1);
      for (std::size_t t = 1; t < threads; ++t) {
        pool.push_back(start ? start(worker) : std::thread(worker));
      }
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started and this one share the work.
    } catch (const std::bad_alloc&) {
    }
    worker();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kelvora
