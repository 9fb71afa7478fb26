/*
 * Answers the chart window's events by updating the table, the ticks and the top count, and has
 * the view redraw when they change. rows_ keeps the ranking order as indexes into the table and
 * ticked_ runs parallel to it, so a row number from the view fits both. SavedOptions turns the
 * ticked rows back into table indexes, and drawing, saving and copying the picture all use it. The
 * event handlers run their work inside Guard, which is given the view.
 */
#include "form/chart_presenter.h"

#include <algorithm>

#include "chart/chart_files.h"
#include "chart/ranking.h"
#include "chart/svg_writer.h"
#include "chart/table_messages.h"
#include "form/event_guard.h"
#include "platform/decimal_text.h"

namespace kelvora {
namespace {

constexpr int kDefaultTop = 10;

bool EndsWithIgnoringCase(std::u16string_view file, std::u16string_view ending) {
  if (file.size() < ending.size()) return false;
  const std::u16string_view tail = file.substr(file.size() - ending.size());
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

}  // namespace

void ChartPresenter::SetTable(ChartTable table, std::u16string suggestedFile) {
  Guard(view_, [&] {
    table_ = std::move(table);
    suggestedFile_ = std::move(suggestedFile);
    view_.SetTitle(u"グラフ - " + table_.title);
    rows_.clear();
    std::vector<std::u16string> texts;
    for (const RankedCharacter& entry : Rank(table_)) {
      // If the table's character 4 leads the ranking, rows_[0] is 4.
      rows_.push_back(entry.character);
      texts.push_back(ToDecimal(entry.rank) + u"位 " + table_.names[entry.character] + u" (" +
                      ToDecimal(entry.votes) + u"票)");
    }
    view_.SetCharacters(texts);
    const int count = static_cast<int>(rows_.size());
    view_.SetTopRange(count == 0 ? 0 : 1, count);
    // 25 characters start with 10 ticked and 4 with all 4. An empty table gives a range of 0 to 0
    // and a count of 0.
    top_ = std::min(count, kDefaultTop);
    view_.SetTop(top_);
    TickTop();
  });
}

void ChartPresenter::TopChanged(std::int64_t count) {
  Guard(view_, [&] {
    const std::int64_t most = static_cast<std::int64_t>(rows_.size());
    // The lower bound drops to 0 when there are no rows, because clamp needs its bounds in order.
    // With 12 rows, 0 becomes 1 and 99 becomes 12; clamping before the cast keeps a huge count
    // from being cut to a wrong int.
    top_ = static_cast<int>(std::clamp<std::int64_t>(count, std::min<std::int64_t>(1, most), most));
    TickTop();
  });
}

void ChartPresenter::TickTop() {
  ticked_.assign(rows_.size(), false);
  // top_ must not exceed the number of rows, or this writes past the end; both callers limit it
  // first.
  std::fill_n(ticked_.begin(), top_, true);
  view_.SetTicks(ticked_);
  Redraw();
}

void ChartPresenter::TickChanged(std::size_t row, bool ticked) {
  Guard(view_, [&] {
    if (row >= ticked_.size() || ticked_[row] == ticked) return;
    ticked_[row] = ticked;
    // The count follows the ticks when they are exactly the top ones.
    const auto firstUnticked = std::find(ticked_.begin(), ticked_.end(), false);
    const bool topOnly = std::find(firstUnticked, ticked_.end(), true) == ticked_.end();
    const int count = static_cast<int>(firstUnticked - ticked_.begin());
    // Ticks 1 1 1 0 0 set the count to 3. With 1 0 1, or with nothing ticked, the count stays as
    // it was.
    if (topOnly && count > 0) {
      top_ = count;
      view_.SetTop(top_);
    }
    Redraw();
  });
}

ChartOptions ChartPresenter::SavedOptions() const {
  ChartOptions options;
  options.width = kSavedChartWidth;
  options.height = kSavedChartHeight;
  std::vector<std::size_t> chosen;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (ticked_[row]) chosen.push_back(rows_[row]);
  }
  options.characters = std::move(chosen);
  return options;
}

void ChartPresenter::Redraw() {
  view_.Draw(table_, SavedOptions());
}

void ChartPresenter::Save() {
  Guard(view_, [&] {
    std::optional<SaveChoice> choice = view_.SaveFile(suggestedFile_, kPictureFilters, 0);
    if (!choice) return;
    const bool svg = choice->filter == kSvgFilter;
    std::u16string file = std::move(choice->file);
    const std::u16string_view ending = svg ? u".svg" : u".png";
    // The chosen type decides the format, not the typed ending: "a.svg" saved as PNG becomes
    // "a.svg.png".
    if (!EndsWithIgnoringCase(file, ending)) file += ending;
    // Remembered before writing, so the next dialog starts here even if this save fails.
    suggestedFile_ = file;

    const DisplayList picture = LayoutChart(table_, SavedOptions()).display;
    const std::optional<std::string> bytes = svg ? WriteSvg(picture) : view_.EncodePng(picture);
    FileResult written;
    // Skipped when no picture could be made, so a file already there is not touched.
    if (bytes) written = files_.Replace(file, *bytes);
    if (!bytes || !written) view_.Message(messages::CannotWriteChart(file, written));
  });
}

void ChartPresenter::CopyPicture() {
  Guard(view_, [&] { view_.CopyPicture(LayoutChart(table_, SavedOptions()).display); });
}

void ChartPresenter::CopyRanking() {
  // Copies the ranking of the whole table; the ticks do not narrow it.
  Guard(view_, [&] { view_.CopyLines(RankingLines(table_)); });
}

}  // namespace kelvora
