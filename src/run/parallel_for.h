#pragma once

// The run's one way of working in parallel. ParallelFor runs work(i) for every i in [0, count)
// on at most `threads` threads, the calling thread among them, and returns when all are done.
// Each i runs exactly once; which thread runs it is unspecified, so work(i) must touch only what
// belongs to i (and read what no one writes). Items are taken in order, so item 0 starts first.
// A thread that cannot be started is no failure: the work goes on with those that could be, in
// the end on the calling thread alone. An exception thrown by work is rethrown here once every
// thread has stopped; the items not yet started are then skipped.

#include <cstddef>
#include <functional>
#include <thread>

namespace kelvora {

// The CPUs this process may run on (its affinity mask), at least 1.
std::size_t UsableCpus();

// Starts one worker thread; throws (std::system_error, std::bad_alloc) when it cannot.
using StartThread = std::function<std::thread(std::function<void()>)>;

void ParallelFor(std::size_t count, std::size_t threads,
                 const std::function<void(std::size_t)>& work, const StartThread& start = {});

}  // namespace kelvora
