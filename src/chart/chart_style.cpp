#include "chart/chart_style.h"

namespace kelvora {
namespace {

// Okabe–Ito, the strongest first; yellow, the faintest on white, last.
constexpr Color kPalette[] = {
    {0x00, 0x72, 0xB2},  // blue
    {0xD5, 0x5E, 0x00},  // vermillion
    {0x00, 0x9E, 0x73},  // bluish green
    {0xCC, 0x79, 0xA7},  // reddish purple
    {0xE6, 0x9F, 0x00},  // orange
    {0x56, 0xB4, 0xE9},  // sky blue
    {0x00, 0x00, 0x00},  // black
    {0xF0, 0xE4, 0x42},  // yellow
};
constexpr std::size_t kColors = sizeof kPalette / sizeof kPalette[0];
constexpr Dash kDashes[] = {Dash::kSolid, Dash::kDashed, Dash::kDotted, Dash::kDashDot};
constexpr MarkerShape kMarkers[] = {MarkerShape::kCircle, MarkerShape::kSquare,
                                    MarkerShape::kTriangle, MarkerShape::kDiamond,
                                    MarkerShape::kInvertedTriangle};

}  // namespace

SeriesStyle StyleOf(std::size_t index) {
  return {kPalette[index % kColors], kDashes[(index / kColors) % 4], kMarkers[index % 5]};
}

}  // namespace kelvora
