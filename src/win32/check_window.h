#pragma once

// 検票 on Windows: the findings of the last finished run in a list (種類, キャラクター, 行, 票,
// キー, 番号, 3番目の欄, 説明), in control-file order until a column header is clicked to sort
// by it (行 and 番号 as numbers; a second click turns the order round). A kind can be picked to
// show only its findings; 保存… writes the rows shown, in the order shown, as the same TSV
// (CP932, CR LF) that kelvora-cli --report writes. Resizable; closing it hides it.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/report.h"

namespace kelvora {
class TextFiles;
}

namespace kelvora::win32 {

class Dialogs;
class UiFont;

class CheckWindow {
 public:
  // Owned by `owner`: above it, and gone with it.
  CheckWindow(HWND owner, Dialogs& dialogs, TextFiles& files);
  ~CheckWindow();
  CheckWindow(const CheckWindow&) = delete;
  CheckWindow& operator=(const CheckWindow&) = delete;

  void SetFindings(std::vector<check::Finding> findings);
  void Show();
  // Lets the window handle Tab, Enter and Escape; true when `message` was used up.
  bool PreTranslate(MSG& message);

  HWND Handle() const { return window_; }
  // Which finding each row of the list shows, in the order shown.
  const std::vector<std::size_t>& Shown() const { return shown_; }

  HWND KindLabel = nullptr;
  HWND KindFilter = nullptr;   // a drop-down list: すべて, then each kind found, with counts
  HWND CountLabel = nullptr;   // "8 / 110 件"
  HWND FindingList = nullptr;  // a list view in report mode
  HWND SaveButton = nullptr;
  HWND CloseButton = nullptr;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(HWND window, UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void Layout();
  void ColumnClicked(int column);
  void Refill();  // the list from the filter and the order
  void Save();

  Dialogs& dialogs_;
  TextFiles& files_;
  HWND window_ = nullptr;
  std::unique_ptr<UiFont> font_;
  int dpi_ = 96;
  std::vector<check::Finding> findings_;
  check::Table table_;              // header, then one row per finding
  std::vector<std::size_t> shown_;  // indices into findings_
  int sortColumn_ = -1;             // -1: control-file order
  bool ascending_ = true;
  std::u16string lastSaved_;
};

}  // namespace kelvora::win32
