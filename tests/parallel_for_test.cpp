/*
 * Checks how ParallelFor shares items among threads: each item runs once, also when threads fail
 * to start, and an exception comes back to the caller. RunAll counts the runs per item, and
 * FailingAfter stands in for the system's thread starter.
 */
#include "run/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kelvora {
namespace {

// Counts how often each item ran.
std::vector<int> RunAll(std::size_t count, std::size_t threads, const StartThread& start = {}) {
  // Items may run on several threads, so the counters are atomic. They are read after ParallelFor
  // has returned.
  std::vector<std::atomic<int>> runs(count);
  ParallelFor(
      count, threads, [&](std::size_t i) { ++runs[i]; }, start);
  std::vector<int> counts;
  for (const auto& run : runs) counts.push_back(run.load());
  return counts;
}

// A thread starter that starts `allowed` threads and then fails as the system does.
StartThread FailingAfter(int allowed, std::atomic<int>& started) {
  // The counter is held by reference and must outlive the starter; the limit is copied.
  return [allowed, &started](std::function<void()> work) {
    if (started >= allowed) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    ++started;
    return std::thread(std::move(work));
  };
}

TEST(ParallelFor, RunsEveryItemOnce) {
  // The sizes include no items, no threads and fewer items than threads, such as 7 items for 64
  // threads.
  for (std::size_t count : {0u, 1u, 7u, 1000u}) {
    for (std::size_t threads : {0u, 1u, 2u, 8u, 64u}) {
      EXPECT_EQ(RunAll(count, threads), std::vector<int>(count, 1)) << count << " " << threads;
    }
  }
}

TEST(ParallelFor, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
  for (int allowed : {0, 1, 3}) {
    std::atomic<int> started{0};
    EXPECT_EQ(RunAll(500, 8, FailingAfter(allowed, started)), std::vector<int>(500, 1));
    EXPECT_EQ(started, allowed);
  }
}

TEST(ParallelFor, OneThreadRunsTheItemsInOrderOnTheCaller) {
  std::vector<std::size_t> order;
  const std::thread::id caller = std::this_thread::get_id();
  bool onCaller = true;
  // The vector and the flag have no lock: that holds only because one thread runs all five items.
  ParallelFor(5, 1, [&](std::size_t i) {
    order.push_back(i);
    onCaller = onCaller && std::this_thread::get_id() == caller;
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(onCaller);
}

TEST(ParallelFor, AnExceptionReachesTheCallerAfterEveryThreadStopped) {
  for (std::size_t threads : {1u, 4u}) {
    std::atomic<int> running{0};
    EXPECT_THROW(ParallelFor(100, threads,
                             [&](std::size_t i) {
                               ++running;
                               // Item 10 throws before its decrement, so it leaves exactly 1 in
                               // the counter. A thread still inside another item would make it
                               // higher.
                               if (i == 10) throw std::runtime_error("item 10");
                               --running;
                             }),
                 std::runtime_error);
    EXPECT_EQ(running, 1);  // only the failed item never finished: no thread still works
  }
}

TEST(ParallelFor, UsableCpusFollowsTheAffinityMask) {
  EXPECT_GE(UsableCpus(), 1u);
#if defined(__linux__)
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  // CPU 0 may be outside the allowed set, so the first allowed one is looked up. The old mask is
  // put back before the last check, which also keeps the later tests unaffected.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCpus(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(UsableCpus(), static_cast<std::size_t>(CPU_COUNT(&before)));
#endif
}

}  // namespace
}  // namespace kelvora
