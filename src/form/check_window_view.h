#pragma once

// The 検票 window as its behaviour sees it: the kind filter, the list of findings with its
// columns and sort mark, the count line, the save button and dialog. The window binds its
// controls to it and hands every event to CheckPresenter; what it is asked to set it sets
// without reporting the change back as an event.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check/report.h"
#include "form/file_dialogs.h"

namespace kelvora {

class CheckWindowView {
 public:
  virtual ~CheckWindowView() = default;

  virtual void SetKinds(std::span<const std::u16string> items) = 0;  // the first one chosen
  // The list's rows: `shown` are rows of `table` (1 for its first row after the header), in the
  // order shown; `table.front()` is the header.
  virtual void SetRows(const check::Table& table, std::span<const std::size_t> shown) = 0;
  virtual void SetSortMark(int column, bool ascending) = 0;  // -1: none
  virtual void SetCountText(std::u16string_view text) = 0;
  virtual void SetSaveEnabled(bool enabled) = 0;

  // Where to save, or nothing when cancelled; the dialog itself asks before replacing a file.
  virtual std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                             std::span<const FileFilter> filters,
                                             std::size_t preselected) = 0;
  virtual void Message(std::u16string_view text) = 0;
};

}  // namespace kelvora
