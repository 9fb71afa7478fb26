#pragma once

// The ranking posted once a result is agreed: every character by its final (23:00) count, most
// votes first, as "1位 854票 紅美鈴". Equal counts share a rank and the next rank skips them
// (1位, 1位, 3位); among equal counts the control file's order is kept.

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_table.h"

namespace kelvora {

struct RankedCharacter {
  std::size_t character;  // index into the table's names
  std::int32_t rank;      // 1-based
  std::int32_t votes;     // the final count
};

std::vector<RankedCharacter> Rank(const ChartTable& table);

// One line per character, in rank order, without line breaks.
std::vector<std::u16string> RankingLines(const ChartTable& table);

}  // namespace kelvora
