#pragma once

// A chart's PNG picture, drawn by whichever painter the build has (the Qt module on Linux,
// GDI+ on Windows) from the toolkit-free display list.

#include <functional>
#include <optional>
#include <string>

#include "chart/display_list.h"

namespace kelvora {

// What a PNG encoder gives back: the bytes, or none and, when the encoder knows, why (shown
// before the chart's own message).
struct PngBytes {
  PngBytes(std::optional<std::string> png = std::nullopt) : bytes(std::move(png)) {}
  std::optional<std::string> bytes;
  std::u16string problem;
};

// PNG bytes of a display list; empty in a build that cannot draw (no Qt).
using PngEncoder = std::function<PngBytes(const DisplayList&)>;

}  // namespace kelvora
