#pragma once

// The modal boxes the window shows, behind one small interface so that tests can answer them
// without blocking. QtDialogs is the real thing: the platform's open-file and save-file dialogs
// (native where there are) and message boxes titled "Kelvora" without an icon. The choices of
// the type list are the presenters' own; Qt reads each one's pattern from its caption.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/file_dialogs.h"

class QWidget;

namespace kelvora {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen file's full path, or nothing when the dialog was cancelled. `filters` are the
  // choices in order; `filters[preselected]` is chosen first.
  virtual std::optional<std::u16string> OpenFile(QWidget* parent, std::u16string_view startFile,
                                                 std::span<const FileFilter> filters,
                                                 std::size_t preselected) = 0;
  // Where to save, or nothing when cancelled; the dialog itself asks before replacing a file.
  virtual std::optional<SaveChoice> SaveFile(QWidget* parent, std::u16string_view startFile,
                                             std::span<const FileFilter> filters,
                                             std::size_t preselected) = 0;
  virtual void Message(QWidget* parent, std::u16string_view text) = 0;
  // True for OK; false for Cancel or a closed box.
  virtual bool Question(QWidget* parent, std::u16string_view text) = 0;
};

class QtDialogs : public Dialogs {
 public:
  std::optional<std::u16string> OpenFile(QWidget* parent, std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override;
  std::optional<SaveChoice> SaveFile(QWidget* parent, std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(QWidget* parent, std::u16string_view text) override;
  bool Question(QWidget* parent, std::u16string_view text) override;
};

}  // namespace kelvora
