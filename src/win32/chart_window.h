#pragma once

// The chart window on Windows: the chart of one table, resizable, with 画像を保存… (PNG or SVG,
// chosen by the dialog's type list), コピー (the picture to the clipboard), 順位をコピー (the
// ranking as text, one line each), and the characters shown: the number of top ones (an edit
// box with arrows), or any of them ticked in the list beside the chart. What it does is
// ChartPresenter's; the window creates the controls, shows what the presenter sets and hands it
// every event. Closing the window hides it; the main window shows it again.

#include <windows.h>

#include <memory>
#include <string>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"
#include "chart_gdiplus/gdiplus_painter.h"
#include "form/chart_presenter.h"
#include "form/chart_window_view.h"
#include "win32/chart_view.h"

namespace kelvora {
class ChartFiles;
}

namespace kelvora::win32 {

class Dialogs;
class UiFont;

class ChartWindow : private ChartWindowView {
 public:
  // Owned by `owner`: above it, and gone with it.
  ChartWindow(HWND owner, Dialogs& dialogs, ChartFiles& files);
  ~ChartWindow() override;
  ChartWindow(const ChartWindow&) = delete;
  ChartWindow& operator=(const ChartWindow&) = delete;

  // Shows `table`; `suggestedFile` is where 画像を保存… starts.
  void SetTable(ChartTable table, std::u16string suggestedFile);
  void Show();
  // The chart as it is saved and copied.
  ChartOptions SavedOptions() const { return presenter_.SavedOptions(); }
  const ChartTable& Table() const { return presenter_.Table(); }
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
  void ChooseFont();  // once, and again when the DPI changes
  void TopTyped();    // the count box's text to the presenter

  void SetTitle(std::u16string_view title) override;
  void SetCharacters(std::span<const std::u16string> rows) override;
  void SetTicks(const std::vector<bool>& ticked) override;
  void SetTopRange(int least, int most) override;
  void SetTop(int count) override;
  void Draw(const ChartTable& table, const ChartOptions& options) override;
  std::optional<std::string> EncodePng(const DisplayList& picture) override;
  void CopyPicture(const DisplayList& picture) override;
  void CopyLines(std::span<const std::u16string> lines) override;
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(std::u16string_view text) override;

  GdiplusSession gdiplus_;  // first in, last out: everything below may draw
  Dialogs& dialogs_;
  HWND window_ = nullptr;
  ChartView view_;
  std::unique_ptr<UiFont> font_;
  int dpi_ = 96;
  bool updating_ = false;  // while the window itself sets the ticks or the count
  ChartPresenter presenter_;
};

}  // namespace kelvora::win32
