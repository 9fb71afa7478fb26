/*
 * Orders the characters by their last hourly count and writes that order as text lines. Rank pairs
 * each index with its count, sorts, and only then assigns ranks, because ties are found by
 * comparing neighbours.
 */
#include "chart/ranking.h"

#include <algorithm>

#include "platform/decimal_text.h"

namespace kelvora {

std::vector<RankedCharacter> Rank(const ChartTable& table) {
  std::vector<RankedCharacter> ranked;
  ranked.reserve(table.names.size());
  for (std::size_t c = 0; c < table.names.size(); ++c) {
    ranked.push_back({c, 0, table.FinalCount(c)});
  }
  // Entries start in the order of the names, so the stable sort keeps that order among equal
  // counts.
  std::stable_sort(
      ranked.begin(), ranked.end(),
      [](const RankedCharacter& a, const RankedCharacter& b) { return a.votes > b.votes; });
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    // Copying the neighbour's rank carries it through a longer tie: 9, 9, 9, 5 gives 1, 1, 1, 4.
    const bool tied = i > 0 && ranked[i].votes == ranked[i - 1].votes;
    ranked[i].rank = tied ? ranked[i - 1].rank : static_cast<std::int32_t>(i + 1);
  }
  return ranked;
}

std::vector<std::u16string> RankingLines(const ChartTable& table) {
  std::vector<std::u16string> lines;
  for (const RankedCharacter& entry : Rank(table)) {
    lines.push_back(ToDecimal(entry.rank) + u"位 " + ToDecimal(entry.votes) + u"票 " +
                    table.names[entry.character]);
  }
  return lines;
}

}  // namespace kelvora
