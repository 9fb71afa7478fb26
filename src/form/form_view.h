#pragma once

// The main window as its behaviour sees it: the two path boxes, the status box, the modal boxes
// and the process. A window toolkit implements it over its own controls and dialogs; FormLogic
// decides what happens on each event. Texts are UTF-16, as in the core.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvora {

// One choice of an open-file dialog's type list: its caption and its pattern.
struct FileFilter {
  std::u16string_view caption;
  std::u16string_view pattern;
};

enum class PathBox { kInput, kOutput };

class FormView {
 public:
  virtual ~FormView() = default;

  virtual std::u16string PathText(PathBox box) const = 0;
  virtual void SetPathText(PathBox box, std::u16string_view text) = 0;

  virtual void ClearStatus() = 0;
  virtual void PrintLine(std::u16string_view text) = 0;

  // The chosen file's full path, or nothing when the dialog was cancelled or failed. The dialog
  // starts from `startFile` (may be empty) with `filters[preselected]` chosen.
  virtual std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                                 std::span<const FileFilter> filters,
                                                 std::size_t preselected) = 0;
  // Modal boxes titled with the application's name, without an icon.
  virtual void Message(std::u16string_view text) = 0;
  virtual bool Question(std::u16string_view text) = 0;  // true for OK; false for Cancel or closed

  // The wait cursor while a run works; off again while a box waits for the user.
  virtual void SetBusy(bool busy) = 0;
  virtual void ExitProcess() = 0;  // ends the process at once
};

}  // namespace kelvora
