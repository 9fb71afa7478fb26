#pragma once

// ファイル → 票の抽出…: the modal dialog that writes a control file from a skeleton and the
// thread logs it names. What it does is ExtractPresenter's; the dialog creates the boxes (each
// with its caption and mnemonic), the summary box and the buttons, and hands every event on.

#include <QDialog>
#include <array>
#include <optional>
#include <string>

#include "form/extract_presenter.h"
#include "form/extract_view.h"
#include "ui/wait_cursor.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvora {

class Dialogs;
class TextFiles;

class ExtractDialog : public QDialog, private ExtractView {
  Q_OBJECT

 public:
  ExtractDialog(Dialogs& dialogs, TextFiles& files, ExtractPresenter::Extraction extraction,
                QWidget* parent = nullptr);
  ~ExtractDialog() override;

  void Load(std::u16string_view skeleton, std::u16string_view output) {
    presenter_.Load(skeleton, output);
  }
  const std::optional<std::u16string>& Generated() const { return presenter_.Generated(); }

  QLineEdit* Field(ExtractField field) const { return fields_[std::size_t(field)]; }
  QPushButton* SkeletonButton;
  QPushButton* OutputButton;
  QPlainTextEdit* Summary;
  QPushButton* RunButton;
  QPushButton* CloseButton;

 private:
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

  Dialogs& dialogs_;
  std::array<QLineEdit*, kExtractFieldCount> fields_{};
  WaitCursor waitCursor_;
  ExtractPresenter presenter_;
};

}  // namespace kelvora
