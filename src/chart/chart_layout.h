#pragma once

// The chart's geometry, free of any toolkit: one line per shown character over the 24 rows
// (0:00 … 23:00), y = cumulative votes on a scale with round ticks; the title on top; a legend
// on the right with each name and its final count, most votes first (ties in control-file
// order). Sizes follow the picture's size and stay readable down to 600 × 400.
// The same table and options always give the same display list.

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chart_style.h"
#include "chart/chart_table.h"
#include "chart/display_list.h"

namespace kelvora {

struct ChartOptions {
  int width = 1200;
  int height = 800;
  std::size_t top = 10;  // how many characters, the most votes first; 0 for all
  // When set, exactly these characters (indices into the table's names), instead of `top`.
  std::optional<std::vector<std::size_t>> characters;
};

struct ChartSeries {
  std::size_t character;  // index into the table's names
  SeriesStyle style;
};

struct Chart {
  DisplayList display;
  double plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
  std::int32_t yMax = 1;            // the top of the scale
  std::int32_t yStep = 1;           // between ticks
  std::vector<ChartSeries> series;  // in legend order
  // Where the count `count` at hour `hour` (0 … 23) is drawn.
  Point At(int hour, double count) const;
};

Chart LayoutChart(const ChartTable& table, const ChartOptions& options);

// The step between round ticks for a scale from 0 to `max` with about `ticks` steps: 1, 2 or 5
// times a power of ten, never below 1 (counts are whole). 854 in 5 steps -> 200.
std::int32_t NiceStep(std::int32_t max, int ticks);

// A text's width in pixels at `size`, estimated without a font: full-width characters take
// one em, others a little over half of one. Layout only needs to leave enough room.
double TextWidth(std::u16string_view text, double size);

}  // namespace kelvora
