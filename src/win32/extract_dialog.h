#pragma once

// ファイル → 票の抽出… on Windows: the modal dialog that writes a control file from a skeleton
// and the thread logs it names. What it does is ExtractPresenter's; the dialog creates the boxes
// (each with its caption and mnemonic), the summary box and the buttons, and hands every event
// on. RunModal() disables the owner and returns once the dialog is closed (閉じる, Escape or
// the frame's close box); Enter presses 抽出.

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "form/extract_presenter.h"
#include "form/extract_view.h"

namespace kelvora {
class TextFiles;
}

namespace kelvora::win32 {

class Dialogs;
class UiFont;

class ExtractDialog : private ExtractView {
 public:
  ExtractDialog(HWND owner, Dialogs& dialogs, TextFiles& files,
                ExtractPresenter::Extraction extraction);
  ~ExtractDialog() override;
  ExtractDialog(const ExtractDialog&) = delete;
  ExtractDialog& operator=(const ExtractDialog&) = delete;

  void Load(std::u16string_view skeleton, std::u16string_view output) {
    presenter_.Load(skeleton, output);
  }
  void RunModal();
  const std::optional<std::u16string>& Generated() const { return presenter_.Generated(); }

  HWND Handle() const { return window_; }
  HWND Field(ExtractField field) const { return fields_[static_cast<std::size_t>(field)]; }
  HWND SkeletonButton = nullptr;
  HWND OutputButton = nullptr;
  HWND Summary = nullptr;  // a read-only box of many lines
  HWND RunButton = nullptr;
  HWND CloseButton = nullptr;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(HWND window, UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void Layout();
  void ChooseFont();

  std::u16string FieldText(ExtractField field) const override;
  void SetFieldText(ExtractField field, std::u16string_view text) override;
  void FocusField(ExtractField field) override;
  void ClearStatus() override;
  void PrintLine(std::u16string_view text) override;
  std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override;
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(std::u16string_view text) override;
  bool Question(std::u16string_view text) override;
  void SetBusy(bool busy) override;

  HWND owner_;
  Dialogs& dialogs_;
  HWND window_ = nullptr;
  std::array<HWND, kExtractFieldCount> labels_{};
  std::array<HWND, kExtractFieldCount> fields_{};
  std::array<HWND, kExtractFieldCount> hints_{};
  HWND summaryLabel_ = nullptr;
  std::unique_ptr<UiFont> font_;
  int dpi_ = 96;
  bool busy_ = false;
  bool closed_ = false;
  std::wstring summary_;
  ExtractPresenter presenter_;
};

}  // namespace kelvora::win32
