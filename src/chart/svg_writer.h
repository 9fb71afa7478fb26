#pragma once

// A display list as an SVG document (UTF-8): texts stay texts, in the chart's font list, so a
// browser or an editor shows and finds them. Numbers are written with two decimals at most and
// without the locale, so the same display list always gives the same bytes.

#include <string>

#include "chart/display_list.h"

namespace kelvora {

std::string WriteSvg(const DisplayList& list);

}  // namespace kelvora
