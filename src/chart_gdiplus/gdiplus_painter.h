#pragma once

// Draws a chart's display list with GDI+, the same way the SVG writer and the Qt painter do:
// anti-aliased lines and markers, dash patterns in widths of the line, texts on their baseline
// with their anchor, turned a quarter left when vertical. Texts take the first installed face
// of the chart's fonts, then of the Japanese UI faces Windows ships (Yu Gothic UI, Meiryo, …)
// and those of common free packages (IPAPGothic), so Japanese names never draw as boxes.
//
// GDI+ must be running (a GdiplusSession alive) while any of these is called.

#include <windows.h>
// (after windows.h, which it needs)
#include <gdiplus.h>

#include <memory>
#include <string>

#include "chart/display_list.h"

namespace kelvora {

// GdiplusStartup for as long as it lives; sessions may overlap.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool Running() const { return running_; }

 private:
  ULONG_PTR token_ = 0;
  bool running_ = false;
};

void PaintChart(Gdiplus::Graphics& graphics, const DisplayList& list);

// The list drawn on a white 24-bit picture of its own size.
std::unique_ptr<Gdiplus::Bitmap> RenderChart(const DisplayList& list);

// The face the chart's texts are drawn in; empty when none of the list is installed.
const std::wstring& ChartFontFace();

}  // namespace kelvora
