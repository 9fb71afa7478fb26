#pragma once

// The main window as its behaviour sees it: the two path boxes, the status box, the 検票 menu
// item, the chart, check and extraction windows it opens, the modal boxes and the process. A
// window toolkit implements it over its own controls and dialogs; FormLogic decides what
// happens on each event. Texts are UTF-16, as in the core.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_table.h"
#include "check/findings.h"
#include "form/file_dialogs.h"

namespace kelvora {

enum class PathBox { kInput, kOutput };

class FormView {
 public:
  virtual ~FormView() = default;

  virtual std::u16string PathText(PathBox box) const = 0;
  virtual void SetPathText(PathBox box, std::u16string_view text) = 0;

  virtual void ClearStatus() = 0;
  virtual void PrintLine(std::u16string_view text) = 0;

  // 表示 → 検票, offered or greyed.
  virtual void SetCheckEnabled(bool enabled) = 0;
  // The chart window (made when first needed) shows `table`, saving beside `suggestedFile`,
  // and comes to the front.
  virtual void ShowChart(const ChartTable& table, std::u16string_view suggestedFile) = 0;
  // The check window (made when first needed) shows the findings and comes to the front.
  virtual void ShowCheck(const std::vector<check::Finding>& findings) = 0;
  // A check window already made shows these findings; none is made.
  virtual void UpdateCheck(const std::vector<check::Finding>& findings) = 0;
  // The modal extraction dialog, its boxes filled with these; the generated control file when
  // the dialog wrote one, once it is closed.
  virtual std::optional<std::u16string> RunExtraction(std::u16string_view skeleton,
                                                      std::u16string_view output) = 0;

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
