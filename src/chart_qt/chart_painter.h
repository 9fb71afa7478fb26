#pragma once

// Draws a chart's display list with QPainter, and makes PNG pictures of it. Texts take the
// first of the chart's fonts that is installed (Noto Sans CJK JP on Linux), so Japanese names
// are drawn as such and not as boxes.

#include <QImage>
#include <optional>
#include <string>

#include "chart/display_list.h"

class QPainter;

namespace kelvora {

void PaintChart(QPainter& painter, const DisplayList& list);

// The list drawn on a white picture of its own size.
QImage RenderChart(const DisplayList& list);

// The picture as PNG bytes; nothing when it could not be encoded.
std::optional<std::string> EncodePng(const QImage& image);

}  // namespace kelvora
