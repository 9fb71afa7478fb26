#pragma once

// The main window on Windows, built on the Win32 API alone: the two paths a run needs, a file
// picker for each, the run and exit buttons, a separator line and the status box. The client
// area is 4665 x 4575 twips (1/1440 inch) and every control sits at its place in twips,
// converted at the DPI of the window's monitor and laid out again when that DPI changes. The
// window is not resizable. Tab goes through the boxes and buttons in order; Enter runs.
//
// What the window does lives in FormLogic; the window only creates its controls, binds them and
// shows them to the logic as a FormView. A run executes synchronously inside the click on
// "実行", on the window's thread; its messages and its question come through the injected
// Dialogs. Sizes are client coordinates: the menu bar (ファイル → 表を開く… and 票の抽出…,
// 表示 → グラフ and 検票, ヘルプ → バージョン情報) is a real menu outside the client area, and the
// frame grows by it. What the menu's commands do is FormLogic's too.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "chart/chart_files.h"
#include "chart/chart_table.h"
#include "form/extract_presenter.h"
#include "form/form_logic.h"
#include "form/form_view.h"
#include "win32/status_box.h"

namespace kelvora {
class TextFiles;
}

namespace kelvora::win32 {

class ChartWindow;
class CheckWindow;
class Dialogs;
class UiFont;

class Form1 : private FormView {
 public:
  // `exitProcess` ends the process when "終了" is pressed; by default ExitProcess(0). The window
  // is created hidden; Show() shows it.
  Form1(Dialogs& dialogs, TextFiles& files, std::function<void()> exitProcess = {});
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  void Show(int how);
  // Lets the window handle Tab, Shift+Tab and Enter; true when `message` was used up.
  bool PreTranslate(MSG& message);

  HWND Handle() const { return window_; }
  int Dpi() const { return dpi_; }
  HFONT Font() const;
  const std::wstring& FontFace() const;
  StatusBox& Picture1() { return picture1_; }

  HWND Label1 = nullptr;
  HWND TextInput = nullptr;
  HWND Command1 = nullptr;
  HWND Label2 = nullptr;
  HWND TextOutput = nullptr;
  HWND Command2 = nullptr;
  HWND CommandExecute = nullptr;
  HWND Command3 = nullptr;
  HWND Line1 = nullptr;
  HMENU MenuBar = nullptr;
  std::unique_ptr<ChartWindow> Chart;  // made when first opened
  std::unique_ptr<CheckWindow> Check;  // made when first opened
  // What the extraction dialog runs; extract::Extract unless a test gives another.
  ExtractPresenter::Extraction Extraction = extract::Extract;

 private:
  std::u16string PathText(PathBox box) const override;
  void SetPathText(PathBox box, std::u16string_view text) override;
  void ClearStatus() override;
  void PrintLine(std::u16string_view text) override;
  void SetCheckEnabled(bool enabled) override;
  void ShowChart(const ChartTable& table, std::u16string_view suggestedFile) override;
  void ShowCheck(const std::vector<check::Finding>& findings) override;
  void UpdateCheck(const std::vector<check::Finding>& findings) override;
  std::optional<std::u16string> RunExtraction(std::u16string_view skeleton,
                                              std::u16string_view output) override;
  std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override;
  void Message(std::u16string_view text) override;
  bool Question(std::u16string_view text) override;
  void SetBusy(bool busy) override;
  void ExitProcess() override;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(HWND window, UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  // Sizes the window and places every control for `dpi`; the window keeps its top-left corner.
  void Layout(int dpi);
  void Command(int id);

  Dialogs& dialogs_;
  std::function<void()> exitProcess_;
  TextFiles& files_;
  FormLogic logic_;
  HWND window_ = nullptr;
  StatusBox picture1_;
  std::unique_ptr<UiFont> font_;
  int dpi_ = 96;
  bool busy_ = false;
  bool destroying_ = false;              // by the destructor: the process goes on
  HWND lastFocus_ = nullptr;             // given back when the window is activated again
  NativeChartFiles chartFiles_{files_};  // kept off the files the run read
};

}  // namespace kelvora::win32
