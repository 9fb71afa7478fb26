#pragma once

// The chart window on Windows: the chart of one table, resizable, with 画像を保存… (PNG or SVG,
// chosen by the dialog's type list), コピー (the picture to the clipboard), 順位をコピー (the
// ranking as text, one line each), and the characters shown: the number of top ones (an edit
// box with arrows), or any of them ticked in the list beside the chart. Saved and copied
// pictures are 1200 × 800 whatever the window's size, with the characters shown here. Closing
// the window hides it; the main window shows it again.

#include <windows.h>

#include <memory>
#include <string>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"
#include "chart_gdiplus/gdiplus_painter.h"
#include "win32/chart_view.h"

namespace kelvora {
class ChartFiles;
}

namespace kelvora::win32 {

class Dialogs;
class UiFont;

class ChartWindow {
 public:
  // Owned by `owner`: above it, and gone with it.
  ChartWindow(HWND owner, Dialogs& dialogs, ChartFiles& files);
  ~ChartWindow();
  ChartWindow(const ChartWindow&) = delete;
  ChartWindow& operator=(const ChartWindow&) = delete;

  // Shows `table`; `suggestedFile` is where 画像を保存… starts.
  void SetTable(ChartTable table, std::u16string suggestedFile);
  void Show();
  // The chart as it is saved and copied.
  ChartOptions SavedOptions() const;
  const ChartTable& Table() const { return table_; }
  // Lets the window handle Tab, Enter, Ctrl+S and Ctrl+C; true when `message` was used up.
  bool PreTranslate(MSG& message);

  HWND Handle() const { return window_; }
  ChartView& View() { return view_; }

  HWND SaveButton = nullptr;
  HWND CopyButton = nullptr;
  HWND CopyRankingButton = nullptr;
  HWND TopLabel = nullptr;
  HWND TopCount = nullptr;    // the edit box
  HWND TopArrows = nullptr;   // its up-down control
  HWND Characters = nullptr;  // a list with check boxes, in ranking order

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(HWND window, UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void Layout();
  void Save();
  void CopyImage();
  void CopyRanking();
  void Redraw();
  std::size_t Top() const;
  void TopChanged();    // ticks the top ones
  void CheckChanged();  // the count follows ticks that are exactly the top ones

  GdiplusSession gdiplus_;  // first in, last out: everything below may draw
  Dialogs& dialogs_;
  ChartFiles& files_;
  HWND window_ = nullptr;
  ChartView view_;
  std::unique_ptr<UiFont> font_;
  int dpi_ = 96;
  ChartTable table_;
  std::u16string suggestedFile_;
  bool updating_ = false;  // while the window itself sets the ticks or the count
};

}  // namespace kelvora::win32
