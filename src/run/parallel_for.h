#pragma once

// Runs work(i) for every i in [0, count) on a few threads at once and returns when all are done.
// Each i runs exactly once; which thread runs it is unspecified, so work(i) must touch only what
// belongs to i (and read what no one writes). An exception thrown by work is rethrown here.

#include <cstddef>
#include <functional>

namespace kelvora {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace kelvora
