/*
 * Copies a finished run's title, names and hourly tallies into a ChartTable, filling both lists in
 * one loop so names[i] and counts[i] belong to the same character.
 */
#include "chart/table_of_run.h"

namespace kelvora {

ChartTable TableOfRun(const RunResult& run) {
  ChartTable table;
  table.title = run.title;
  table.names.reserve(run.characters.size());
  table.counts.reserve(run.characters.size());
  for (const CharacterResult& chara : run.characters) {
    table.names.push_back(chara.name);
    std::array<std::int32_t, kHours>& counts = table.counts.emplace_back();
    for (int h = 0; h < kHours; ++h) counts[h] = chara.tallies[h];
  }
  return table;
}

}  // namespace kelvora
