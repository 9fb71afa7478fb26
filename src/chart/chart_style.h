#pragma once

// How each line of the chart looks. The first eight take the Okabe–Ito colours, which stay
// apart for the common kinds of colour blindness; past them the colours repeat with another
// dash pattern. Marker shapes cycle on their own, five of them, so no two of the first forty
// lines look alike even without colour.

#include <cstddef>

#include "chart/display_list.h"

namespace kelvora {

struct SeriesStyle {
  Color color;
  Dash dash = Dash::kSolid;
  MarkerShape marker = MarkerShape::kCircle;
};

// `index` is the character's place in the ranking (0 for the most votes), so a character keeps
// its look whichever others are shown with it.
SeriesStyle StyleOf(std::size_t index);

}  // namespace kelvora
