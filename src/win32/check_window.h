#pragma once

// 検票 on Windows: the findings of the last finished run in a list, with 説明 (why each needs a
// look) right after 種類 so that it shows without scrolling. What the window does is
// CheckPresenter's (the kind filter, the sort by a clicked column with the header's arrow, the
// count line, 保存…); the window creates the controls, shows what the presenter sets and hands
// it every event. Resizable; closing it hides it.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/report.h"
#include "form/check_presenter.h"
#include "form/check_window_view.h"

namespace kelvora {
class TextFiles;
}

namespace kelvora::win32 {

class Dialogs;
class UiFont;

class CheckWindow : private CheckWindowView {
 public:
  // Owned by `owner`: above it, and gone with it.
  CheckWindow(HWND owner, Dialogs& dialogs, TextFiles& files);
  ~CheckWindow() override;
  CheckWindow(const CheckWindow&) = delete;
  CheckWindow& operator=(const CheckWindow&) = delete;

  void SetFindings(std::vector<check::Finding> findings);
  void Show();
  // Lets the window handle Tab, Enter and Escape; true when `message` was used up.
  bool PreTranslate(MSG& message);

  HWND Handle() const { return window_; }
  // Which finding each row of the list shows, in the order shown.
  const std::vector<std::size_t>& Shown() const { return presenter_.Shown(); }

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
  void ChooseFont();  // once, and again when the DPI changes

  void SetKinds(std::span<const std::u16string> items) override;
  void SetRows(const check::Table& table, std::span<const std::size_t> shown) override;
  void SetSortMark(int column, bool ascending) override;
  void SetCountText(std::u16string_view text) override;
  void SetSaveEnabled(bool enabled) override;
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(std::u16string_view text) override;

  Dialogs& dialogs_;
  HWND window_ = nullptr;
  std::unique_ptr<UiFont> font_;
  int dpi_ = 96;
  CheckPresenter presenter_;
};

}  // namespace kelvora::win32
