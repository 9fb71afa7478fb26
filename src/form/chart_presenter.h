#pragma once

// What the chart window does, the same under every toolkit. The list holds every character in
// ranking order as "1位 夏目ひなた (29票)"; the top count (1 … the number of characters, 10 at
// first) ticks that many from the top; ticks set by hand choose any characters, and when they
// are exactly the top ones the count follows them. 画像を保存… saves PNG or SVG as the type
// chosen (the ending is added when missing), 1200 × 800 with the characters chosen, replacing a
// file only whole; コピー and 順位をコピー put the picture or the ranking on the clipboard.
//
//   ChartPresenter chart(view, files);
//   chart.SetTable(table, u"C:\\poll\\goutput.png");
//   chart.TopChanged(3);        // the count box
//   chart.TickChanged(5, true);  // a row's tick
//   chart.Save();

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"
#include "form/chart_window_view.h"

namespace kelvora {

class ChartFiles;

inline constexpr int kSavedChartWidth = 1200;
inline constexpr int kSavedChartHeight = 800;
inline constexpr std::array<FileFilter, 2> kPictureFilters = {{
    {u"PNG 画像 (*.png)", u"*.png"},
    {u"SVG 画像 (*.svg)", u"*.svg"},
}};
inline constexpr std::size_t kSvgFilter = 1;

class ChartPresenter {
 public:
  ChartPresenter(ChartWindowView& view, ChartFiles& files) : view_(view), files_(files) {}

  // Shows `table`; `suggestedFile` is where 画像を保存… starts.
  void SetTable(ChartTable table, std::u16string suggestedFile);
  // The count as typed or stepped; kept within 1 … the number of characters.
  void TopChanged(std::int64_t count);
  void TickChanged(std::size_t row, bool ticked);
  void Save();
  void CopyPicture();
  void CopyRanking();

  // The chart as it is saved and copied.
  ChartOptions SavedOptions() const;
  int Top() const { return top_; }
  const ChartTable& Table() const { return table_; }

 private:
  void TickTop();
  void Redraw();

  ChartWindowView& view_;
  ChartFiles& files_;
  ChartTable table_;
  std::u16string suggestedFile_;
  std::vector<std::size_t> rows_;  // the character of each row
  std::vector<bool> ticked_;
  int top_ = 0;
};

}  // namespace kelvora
