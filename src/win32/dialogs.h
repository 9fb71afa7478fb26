#pragma once

// The modal boxes of the Win32 windows, behind one small interface so that tests can answer them
// without blocking. SystemDialogs is the real thing: the common open-file and save-file dialogs
// (GetOpenFileNameW, read-only box hidden; GetSaveFileNameW, which asks before replacing a
// file) and MessageBoxW titled "Kelvora" without an icon.

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/file_dialogs.h"

namespace kelvora::win32 {

using kelvora::SaveChoice;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen file's full path, or nothing when the dialog was cancelled or failed.
  virtual std::optional<std::u16string> OpenFile(HWND owner, std::u16string_view startFile,
                                                 std::span<const FileFilter> filters,
                                                 std::size_t preselected) = 0;
  // Where to save, or nothing when cancelled; the dialog itself asks before replacing a file.
  virtual std::optional<SaveChoice> SaveFile(HWND owner, std::u16string_view startFile,
                                             std::span<const FileFilter> filters,
                                             std::size_t preselected) = 0;
  virtual void Message(HWND owner, std::u16string_view text) = 0;
  // True for OK; false for Cancel or a closed box.
  virtual bool Question(HWND owner, std::u16string_view text) = 0;
};

class SystemDialogs : public Dialogs {
 public:
  std::optional<std::u16string> OpenFile(HWND owner, std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override;
  std::optional<SaveChoice> SaveFile(HWND owner, std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(HWND owner, std::u16string_view text) override;
  bool Question(HWND owner, std::u16string_view text) override;
};

}  // namespace kelvora::win32
