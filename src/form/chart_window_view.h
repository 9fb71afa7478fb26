#pragma once

// The chart window as its behaviour sees it: its title, the list of characters with their
// ticks, the top count, the drawn chart, the clipboard and the save dialog. The window binds its
// controls to it and hands every event to ChartPresenter; what it is asked to set it sets
// without reporting the change back as an event.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"
#include "chart/display_list.h"
#include "form/file_dialogs.h"

namespace kelvora {

class ChartWindowView {
 public:
  virtual ~ChartWindowView() = default;

  virtual void SetTitle(std::u16string_view title) = 0;
  // The rows of the list, in ranking order, all unticked.
  virtual void SetCharacters(std::span<const std::u16string> rows) = 0;
  virtual void SetTicks(const std::vector<bool>& ticked) = 0;  // one per row
  virtual void SetTopRange(int least, int most) = 0;
  virtual void SetTop(int count) = 0;
  // Draws the chart of `table` at the window's size with the characters of `options`.
  virtual void Draw(const ChartTable& table, const ChartOptions& options) = 0;

  // The toolkit's painter: the picture as PNG bytes, or nothing when it could not be made.
  virtual std::optional<std::string> EncodePng(const DisplayList& picture) = 0;
  virtual void CopyPicture(const DisplayList& picture) = 0;
  virtual void CopyLines(std::span<const std::u16string> lines) = 0;  // text, one a line

  // Where to save, or nothing when cancelled; the dialog itself asks before replacing a file.
  virtual std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                             std::span<const FileFilter> filters,
                                             std::size_t preselected) = 0;
  virtual void Message(std::u16string_view text) = 0;
};

}  // namespace kelvora
