/*
 * Turns a table of hourly counts into a flat list of shapes whose order is the drawing order. The
 * characters to show are picked from the ranking first; their names and counts then fix the
 * legend's size, the legend and the scale's labels fix the plot area, and only then can Chart::At
 * place grid, lines and markers. Text widths are estimates from TextWidth, which also decides
 * where names and the title are cut.
 */
#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>

#include "chart/ranking.h"
#include "platform/decimal_text.h"

namespace kelvora {
namespace {

constexpr Color kWhite{0xFF, 0xFF, 0xFF};
constexpr Color kInk{0x20, 0x20, 0x20};
constexpr Color kMuted{0x60, 0x60, 0x60};
constexpr Color kAxis{0x80, 0x80, 0x80};
constexpr Color kGrid{0xDD, 0xDD, 0xDD};
constexpr Color kFaintGrid{0xEE, 0xEE, 0xEE};

// Both halves of a surrogate pair count as wide here; TextWidth skips the second half, so a pair
// takes one em. The half-width forms from U+FF61 on stay narrow.
bool IsWide(char16_t c) {
  return (c >= 0x1100 && c < 0xFF61) || (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0xD800 && c <= 0xDFFF);
}

// The text cut to fit `width`, ending in "…" when it was cut.
// The longest start whose width with the "…" fits, found in one pass (a name may be very long).
std::u16string Fit(std::u16string_view text, double size, double width) {
  // At size 10 and width 35, "ABCDEF" needs 37.2 and is cut: four letters and the "…" take (4 *
  // 0.62 + 1) * 10 = 34.8, a fifth letter would not fit, so the result is "ABCD…".
  if (TextWidth(text, size) <= width) return std::u16string(text);
  const double ellipsis = TextWidth(u"…", 1);
  double ems = 0;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    ems += TextWidth(text.substr(i, 1), 1);
    if ((ems + ellipsis) * size > width) break;
    keep = i + 1;
  }
  // A first half of a surrogate pair at the cut is dropped instead of being left directly before
  // the "…".
  if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
  return std::u16string(text.substr(0, keep)) + u"…";
}

std::u16string HourLabel(int hour) {
  return ToDecimal(hour) + u":00";
}

std::u16string VotesLabel(std::int32_t votes) {
  return ToDecimal(votes) + u"票";
}

// The characters to draw, in legend order, with their place in the whole ranking.
std::vector<std::pair<RankedCharacter, std::size_t>> Shown(const ChartTable& table,
                                                           const ChartOptions& options) {
  std::vector<RankedCharacter> ranked = Rank(table);
  std::vector<bool> picked;
  // The chosen indices become flags, so their order and duplicates do not matter and those past
  // the table are ignored. The result keeps the ranking's order either way.
  if (options.characters) {
    picked.resize(table.names.size());
    for (std::size_t c : *options.characters) {
      if (c < picked.size()) picked[c] = true;
    }
  }
  std::vector<std::pair<RankedCharacter, std::size_t>> shown;
  for (std::size_t place = 0; place < ranked.size(); ++place) {
    // An explicit choice overrides `top`, even when it is empty. The place stored is the one in
    // the full ranking, not among the shown, because StyleOf derives the look from it.
    const bool wanted = options.characters ? picked[ranked[place].character]
                                           : options.top == 0 || place < options.top;
    if (wanted) shown.emplace_back(ranked[place], place);
  }
  return shown;
}

void AddMarker(DisplayList& list, Point at, const SeriesStyle& style, double size) {
  list.items.push_back(MarkerItem{at, style.marker, size, style.color});
}

}  // namespace

double TextWidth(std::u16string_view text, double size) {
  double ems = 0;
  for (char16_t c : text) {
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // the second half of a pair was counted
    ems += IsWide(c) ? 1.0 : (c >= u'0' && c <= u'9') ? 0.58 : 0.62;
  }
  return ems * size;
}

// For 854 in 5 steps raw is 170.8 and power stops at 100; 1 * 100 is too small, 2 * 100 is enough,
// so the step is 200. Since power starts at 1, a small maximum still gives a step of 1.
std::int32_t NiceStep(std::int32_t max, int ticks) {
  if (max <= 0 || ticks <= 0) return 1;
  const double raw = static_cast<double>(max) / ticks;
  double power = 1;
  while (power * 10 <= raw) power *= 10;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= raw) return std::max<std::int32_t>(1, std::lround(factor * power));
  }
  return std::max<std::int32_t>(1, std::lround(10 * power));
}

// Hour 0 lies on the left edge and hour 23 on the right one, hence 23 gaps. Pixels grow downwards,
// so a count of 0 is at the bottom and yMax at plotTop. The plot fields and yMax must be set
// before the first call, and yMax must not be 0.
Point Chart::At(int hour, double count) const {
  return {plotLeft + plotWidth * hour / (kHours - 1), plotTop + plotHeight * (1 - count / yMax)};
}

Chart LayoutChart(const ChartTable& table, const ChartOptions& options) {
  Chart chart;
  const double width = std::max(options.width, 1);
  const double height = std::max(options.height, 1);
  DisplayList& list = chart.display;
  list.width = static_cast<int>(width);
  list.height = static_cast<int>(height);
  // The background has to be the first item, or it would cover what is drawn before it.
  list.items.push_back(RectItem{0, 0, width, height, kWhite});

  // Sizes are set for 1200 × 800 and shrink with the tighter dimension, down to a floor. At 600 ×
  // 400 the scale is 0.5: the title would be 14 and becomes 15, the labels would be 8 and become
  // 11.
  const double scale = std::min(width / 1200, height / 800);
  const double titleSize = std::max(15.0, 28 * scale);
  const double labelSize = std::max(11.0, 16 * scale);
  const double pad = std::max(8.0, 20 * scale);
  const double lineWidth = std::max(1.5, 2.5 * scale);
  const double markerSize = std::max(5.0, 9 * scale);

  // The title, cut when even a smaller size does not fit.
  double fittedTitle = titleSize;
  const double titleRoom = width - 2 * pad;
  // The title shrinks a pixel at a time until it fits or is no larger than a label; Fit then cuts
  // what is still too long.
  while (fittedTitle > labelSize && TextWidth(table.title, fittedTitle) > titleRoom) {
    fittedTitle -= 1;
  }
  list.items.push_back(TextItem{{width / 2, pad + fittedTitle},
                                Fit(table.title, fittedTitle, titleRoom),
                                fittedTitle,
                                Anchor::kMiddle,
                                kInk,
                                true});

  const auto shown = Shown(table, options);
  std::int32_t maxCount = 0;
  for (const auto& [entry, place] : shown) {
    for (std::int32_t count : table.counts[entry.character]) maxCount = std::max(maxCount, count);
  }

  // The legend: a sample of the line, the name, and the final count at the right. It takes at
  // most about two fifths of the width: with many characters it gets more columns, tighter
  // rows and shorter names (cut with "…"), and past what fits, the last line counts the rest.
  const double plotTop = pad + fittedTitle * 1.35 + pad * 0.8;
  // Below the plot there is room for the hour labels and, under them, the axis title.
  const double plotBottom = height - pad - labelSize * 1.4 - labelSize * 1.7;
  const double inner = labelSize * 0.6;
  const double legendRoom = std::max(labelSize * 2, plotBottom - plotTop - 2 * inner);
  const double swatch = labelSize * 2.4;
  double longestName = 0, countWidth = 0;
  for (const auto& [entry, place] : shown) {
    longestName = std::max(longestName, TextWidth(table.names[entry.character], labelSize));
    countWidth = std::max(countWidth, TextWidth(VotesLabel(entry.votes), labelSize));
  }
  // What a legend column needs besides the name: the line sample, the gaps, the widest count and
  // the inner margins.
  const double fixedWidth = swatch + inner + labelSize * 0.8 + countWidth + 2 * inner;
  const double legendCap = width * 0.42;
  // One more row is wanted when some characters are not shown, for the line that counts them.
  const std::size_t wantedRows = shown.size() + (shown.size() < table.names.size() ? 1 : 0);
  double rowHeight = labelSize * 1.6;
  if (wantedRows * rowHeight > legendRoom) rowHeight = labelSize * 1.3;
  const std::size_t perColumn =
      std::max<std::size_t>(1, static_cast<std::size_t>(legendRoom / rowHeight));
  const std::size_t maxColumns =
      std::max<std::size_t>(1, static_cast<std::size_t>(legendCap / (fixedWidth + labelSize * 2)));
  // When the rows do not fit, one cell is kept for the line that counts the rest: with 3 columns
  // of 30 cells and 100 characters to show, 89 are listed and the last cell stands for the other
  // 11.
  const std::size_t listed =
      wantedRows <= maxColumns * perColumn ? shown.size() : maxColumns * perColumn - 1;
  // Counts everyone missing from the legend, both those not chosen and those without a cell.
  const std::size_t rest = table.names.size() - listed;
  const std::u16string more =
      rest > 0 ? u"ほか " + ToDecimal(static_cast<std::int64_t>(rest)) + u" 人" : u"";
  const std::size_t legendRows = listed + (rest > 0 ? 1 : 0);
  const std::size_t columns = legendRows == 0 ? 0 : (legendRows + perColumn - 1) / perColumn;
  // Each column gets an equal share of the width cap, but no more than the longest name needs and
  // no less than two label sizes.
  const double nameRoom =
      columns == 0
          ? 0
          : std::min(longestName, std::max(labelSize * 2, legendCap / columns - fixedWidth));
  const double columnWidth =
      std::max(fixedWidth + nameRoom, TextWidth(more, labelSize) + 2 * inner);
  const double legendWidth = columns * columnWidth;

  // The scale: round steps, about one for every three label heights.
  const int ticks = std::clamp(static_cast<int>((plotBottom - plotTop) / (labelSize * 3)), 2, 10);
  chart.yStep = NiceStep(maxCount, ticks);
  // The top is the maximum rounded up to a whole step, so the last tick is the top of the scale:
  // 854 with a step of 100 gives (854 + 99) / 100 * 100 = 900. Without votes it is one step, which
  // keeps At from dividing by zero.
  chart.yMax =
      std::max<std::int32_t>(chart.yStep, (maxCount + chart.yStep - 1) / chart.yStep * chart.yStep);
  const double yLabelWidth = TextWidth(ToDecimal(chart.yMax), labelSize);
  chart.plotLeft = pad + labelSize * 1.5 + yLabelWidth + labelSize * 0.6;
  chart.plotTop = plotTop;
  const double plotRight = width - pad - (columns > 0 ? legendWidth + pad : 0);
  // The floor of one pixel keeps the plot from a zero or negative size when labels and legend use
  // up a small picture.
  chart.plotWidth = std::max(1.0, plotRight - chart.plotLeft);
  chart.plotHeight = std::max(1.0, plotBottom - plotTop);

  // Grid, ticks and their labels.
  for (std::int32_t y = 0; y <= chart.yMax; y += chart.yStep) {
    const Point left = chart.At(0, y);
    const Point right = chart.At(kHours - 1, y);
    list.items.push_back(LineItem{left, right, {y == 0 ? kAxis : kGrid, 1}});
    list.items.push_back(TextItem{{left.x - labelSize * 0.6, left.y + labelSize * 0.35},
                                  ToDecimal(y),
                                  labelSize,
                                  Anchor::kEnd,
                                  kMuted});
  }
  const double hourSpacing = chart.plotWidth / (kHours - 1);
  // Takes the closest spacing at which a five-character label and some air fit. At size 16 "20:00"
  // needs about 61 px, so hours 35 px apart are labelled every 2 hours. The candidates divide 24,
  // and 12 remains when none fits.
  int labelEvery = 12;
  for (int every : {1, 2, 3, 4, 6}) {
    if (TextWidth(HourLabel(20), labelSize) * 1.3 <= every * hourSpacing) {
      labelEvery = every;
      break;
    }
  }
  for (int hour = 0; hour < kHours; ++hour) {
    const Point bottom = chart.At(hour, 0);
    const bool labelled = hour % labelEvery == 0;
    // Hour 0 gets no grid line, as the axis is drawn there.
    if (labelled && hour > 0) {
      list.items.push_back(LineItem{chart.At(hour, chart.yMax), bottom, {kFaintGrid, 1}});
    }
    list.items.push_back(
        LineItem{bottom, {bottom.x, bottom.y + labelSize * (labelled ? 0.4 : 0.2)}, {kAxis, 1}});
    if (labelled) {
      list.items.push_back(TextItem{{bottom.x, bottom.y + labelSize * 1.5},
                                    HourLabel(hour),
                                    labelSize,
                                    Anchor::kMiddle,
                                    kMuted});
    }
  }
  list.items.push_back(LineItem{chart.At(0, 0), chart.At(0, chart.yMax), {kAxis, 1}});
  list.items.push_back(TextItem{{chart.plotLeft + chart.plotWidth / 2, height - pad},
                                u"時刻",
                                labelSize,
                                Anchor::kMiddle,
                                kInk});
  list.items.push_back(TextItem{{pad + labelSize, chart.plotTop + chart.plotHeight / 2},
                                u"票数 (累計)",
                                labelSize,
                                Anchor::kMiddle,
                                kInk,
                                false,
                                true});

  // The lines, the most votes drawn last so that they stay on top.
  for (const auto& [entry, place] : shown)
    chart.series.push_back({entry.character, StyleOf(place)});
  // Only the drawing runs backwards; chart.series stays in legend order, since the legend below
  // pairs series[row] with shown[row].
  for (auto series = chart.series.rbegin(); series != chart.series.rend(); ++series) {
    PolylineItem line{{}, {series->style.color, lineWidth, series->style.dash}};
    for (int hour = 0; hour < kHours; ++hour) {
      line.points.push_back(chart.At(hour, table.counts[series->character][hour]));
    }
    list.items.push_back(line);
    // Markers follow their own line so that they cover it, and a series is complete before the
    // next one is drawn over it.
    for (const Point& at : line.points) AddMarker(list, at, series->style, markerSize);
  }
  if (table.names.empty()) {
    list.items.push_back(
        TextItem{{chart.plotLeft + chart.plotWidth / 2, chart.plotTop + chart.plotHeight / 2},
                 u"キャラクターがありません",
                 labelSize,
                 Anchor::kMiddle,
                 kMuted});
  }

  if (columns > 0) {
    const double legendLeft = width - pad - legendWidth;
    // The box is as high as the first column, which is always the fullest.
    const double legendHeight = std::min(legendRows, perColumn) * rowHeight + 2 * inner;
    list.items.push_back(
        RectItem{legendLeft, plotTop, legendWidth, legendHeight, kWhite, true, {kGrid, 1}});
    for (std::size_t row = 0; row < legendRows; ++row) {
      // Cells fill one column from top to bottom before the next: with 30 per column, row 31 is
      // the second cell of the second column.
      const double left = legendLeft + (row / perColumn) * columnWidth + inner;
      const double middle = plotTop + inner + (row % perColumn + 0.5) * rowHeight;
      const double baseline = middle + labelSize * 0.35;
      if (row == listed) {
        list.items.push_back(TextItem{{left, baseline}, more, labelSize, Anchor::kStart, kMuted});
        continue;
      }
      const ChartSeries& series = chart.series[row];
      list.items.push_back(LineItem{{left, middle},
                                    {left + swatch, middle},
                                    {series.style.color, lineWidth, series.style.dash}});
      AddMarker(list, {left + swatch / 2, middle}, series.style, markerSize);
      list.items.push_back(TextItem{{left + swatch + inner, baseline},
                                    Fit(table.names[series.character], labelSize, nameRoom + 0.01),
                                    labelSize,
                                    Anchor::kStart,
                                    kInk});
      // `left` already includes one inner margin, so taking off two ends the count one margin
      // before the column's right edge.
      list.items.push_back(TextItem{{left + columnWidth - 2 * inner, baseline},
                                    VotesLabel(shown[row].first.votes),
                                    labelSize,
                                    Anchor::kEnd,
                                    kInk});
    }
  }
  return chart;
}

}  // namespace kelvora
