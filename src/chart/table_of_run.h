#pragma once

// The chart's numbers for a run that has just finished, from what the run gives back: its title
// line, its characters' names and their 24 hourly tallies, exactly the table it wrote.

#include "chart/chart_table.h"
#include "run/run_result.h"

namespace kelvora {

ChartTable TableOfRun(const RunResult& run);

}  // namespace kelvora
