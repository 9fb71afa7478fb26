#pragma once

// The numbers a chart and a ranking are drawn from: a title, the characters' names in
// control-file order, and each character's 24 hourly cumulative counts (0:00 … 23:00), as the
// table holds them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvora {

inline constexpr int kHours = 24;

struct ChartTable {
  std::u16string title;
  std::vector<std::u16string> names;
  std::vector<std::array<std::int32_t, kHours>> counts;  // one per name; [h] is the h:00 row

  std::int32_t FinalCount(std::size_t character) const { return counts[character][kHours - 1]; }
};

}  // namespace kelvora
