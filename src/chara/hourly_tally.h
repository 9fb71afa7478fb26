#pragma once

// The 24 hourly cumulative tallies of a set of post times: hour h counts the times strictly
// below h:01:00 (3600 * h + 60 seconds); the sentinels -1 and -2 count in every hour, a time at
// or after 23:01:00 in none.
//   Add(59), Add(60), Add(-1)  ->  0:00 = 2, 1:00 = 3, ... 23:00 = 3

#include <array>
#include <cstdint>

namespace kelvora {

class HourlyTally {
 public:
  void Add(std::int32_t time) {
    // A time counts from the first hour h with time < 3600 * h + 60 on.
    const std::int64_t first = time < 60 ? 0 : (static_cast<std::int64_t>(time) - 60) / 3600 + 1;
    if (first < 24) ++starting_[static_cast<std::size_t>(first)];
  }
  // The running sums of how many times start counting at each hour.
  std::array<std::int16_t, 24> Tallies() const {
    std::array<std::int16_t, 24> tallies{};
    std::int32_t running = 0;
    for (std::size_t h = 0; h < 24; ++h) {
      running += starting_[h];
      tallies[h] = static_cast<std::int16_t>(running);
    }
    return tallies;
  }

 private:
  std::array<std::int32_t, 24> starting_{};
};

}  // namespace kelvora
