#pragma once

// The chart drawn to fit a child window: laid out again at every size, so the window around it
// can be resized freely and the texts keep their readable sizes. The layout is in pixels at
// 96 DPI, scaled to the window's DPI when painted, so at 150 % the texts are 150 % too. Painted
// with GDI+ into a picture of the client size first, so a resize does not flicker.

#include <windows.h>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"

namespace kelvora::win32 {

class ChartView {
 public:
  ChartView() = default;
  ChartView(const ChartView&) = delete;
  ChartView& operator=(const ChartView&) = delete;

  // The ChartView must outlive the window it creates.
  HWND Create(HWND parent, int id);
  HWND Handle() const { return window_; }

  // Nothing is drawn until a table is given; `table` must outlive the view or the next call.
  void SetChart(const ChartTable* table, ChartOptions options);
  // The chart as drawn now: the window's size in pixels at 96 DPI.
  Chart Layout() const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  void Paint();

  HWND window_ = nullptr;
  const ChartTable* table_ = nullptr;
  ChartOptions options_;
};

}  // namespace kelvora::win32
