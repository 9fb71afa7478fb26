/*
 * Feeds small vote tables to LayoutChart and checks the Chart it gives back: which characters get
 * a line and in what order, how they look, the y scale, and where texts, lines and markers land.
 * The display list inside the Chart links the two groups of tests: the layout tests read its items
 * directly, while the SvgWriter tests pass it to WriteSvg and search the text that comes out. The
 * sample picture is also compared with a golden file on disk.
 */
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <tuple>

#include "chart/svg_writer.h"
#include "platform/decimal_text.h"
#include "support/chart_tables.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using testing::Finals;
using testing::Twelve;

// The steps run 1, 2, 5 and then the same times ten, and the smallest that covers `max` within
// `ticks` steps wins. 854 in 5 needs at least 170.8, so 200; 1000 in 5 fits 200 exactly, and one
// vote more pushes it to 500. Neither a max of 0 nor 0 ticks gives a step of zero.
TEST(ChartLayout, NiceSteps) {
  struct Case {
    std::int32_t max;
    int ticks;
    std::int32_t step;
  };
  const Case cases[] = {{0, 5, 1},      {1, 5, 1},      {7, 10, 1},        {10, 5, 2},
                        {29, 10, 5},    {29, 5, 10},    {100, 4, 50},      {854, 5, 200},
                        {1000, 5, 200}, {1001, 5, 500}, {32767, 10, 5000}, {5, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(NiceStep(c.max, c.ticks), c.step) << c.max << " in " << c.ticks;
  }
}

std::vector<std::size_t> Characters(const Chart& chart) {
  std::vector<std::size_t> shown;
  for (const ChartSeries& series : chart.series) shown.push_back(series.character);
  return shown;
}

// Keeps the order of the display list. The long title test relies on that, as it takes the first
// text for the title.
std::vector<std::u16string> Texts(const Chart& chart) {
  std::vector<std::u16string> texts;
  for (const DisplayItem& item : chart.display.items) {
    if (const auto* text = std::get_if<TextItem>(&item)) texts.push_back(text->text);
  }
  return texts;
}

bool HasText(const Chart& chart, std::u16string_view text) {
  const std::vector<std::u16string> texts = Texts(chart);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(ChartLayout, ShowsTheTopCharactersInLegendOrder) {
  // Twelve characters; "C" and "D" tie and keep their control-file order.
  const ChartTable table = Twelve();
  struct Case {
    const char* name;
    ChartOptions options;
    std::vector<std::size_t> shown;
    std::u16string more;  // the legend's last line
  };
  ChartOptions top3;
  top3.top = 3;
  ChartOptions all;
  // Zero means no limit, not an empty chart.
  all.top = 0;
  ChartOptions picked;
  // Given out of order, yet the chart sorts them by final count into 3, 0, 11. The other 9 of the
  // 12 are counted in the legend's last line.
  picked.characters = std::vector<std::size_t>{11, 0, 3};
  const Case cases[] = {
      {"Default", {}, {1, 2, 3, 10, 9, 8, 7, 6, 5, 4}, u"ほか 2 人"},
      {"Top3", top3, {1, 2, 3}, u"ほか 9 人"},
      {"All", all, {1, 2, 3, 10, 9, 8, 7, 6, 5, 4, 0, 11}, u""},
      {"Picked", picked, {3, 0, 11}, u"ほか 9 人"},
  };
  for (const Case& c : cases) {
    const Chart chart = LayoutChart(table, c.options);
    EXPECT_EQ(Characters(chart), c.shown) << c.name;
    EXPECT_EQ(HasText(chart, c.more), !c.more.empty()) << c.name;
    const std::u16string first =
        ToDecimal(table.FinalCount(c.shown[0])) + u"票";  // the legend shows the final counts
    EXPECT_TRUE(HasText(chart, first)) << c.name;
  }
}

// By final count the order is B, C, A, so A is third in the full chart. Shown alone it moves to
// series[0] but must look the same, so a style cannot depend on the place among the lines drawn.
TEST(ChartLayout, ACharacterKeepsItsLookWhicheverOthersAreShown) {
  const ChartTable table = Finals({{"A", 1}, {"B", 50}, {"C", 30}});
  ChartOptions onlyA;
  onlyA.characters = std::vector<std::size_t>{0};
  const Chart all = LayoutChart(table, {});
  const Chart one = LayoutChart(table, onlyA);
  ASSERT_EQ(one.series.size(), 1u);
  EXPECT_EQ(one.series[0].style.color, all.series[2].style.color);
  EXPECT_EQ(one.series[0].style.marker, all.series[2].style.marker);
}

// A look is colour, dash and marker together, so a colour may come round again if the other two
// tell the lines apart. The first 8 must differ by colour alone.
TEST(ChartLayout, FortyLinesAllLookDifferent) {
  std::set<std::tuple<int, int, int, int, int>> looks;
  std::set<std::tuple<int, int, int>> colors;
  for (std::size_t i = 0; i < 40; ++i) {
    const SeriesStyle style = StyleOf(i);
    looks.insert({style.color.r, style.color.g, style.color.b, static_cast<int>(style.dash),
                  static_cast<int>(style.marker)});
    if (i < 8) colors.insert({style.color.r, style.color.g, style.color.b});
  }
  EXPECT_EQ(looks.size(), 40u);
  EXPECT_EQ(colors.size(), 8u);
  EXPECT_EQ(StyleOf(0).color, (Color{0x00, 0x72, 0xB2}));
}

// At both sizes the picture is meant for, with many long names: everything is drawn inside the
// picture, the scale covers the counts, and no text is too small to read.
TEST(ChartLayout, FitsAndStaysReadableAtBothSizes) {
  std::vector<std::pair<std::string, int>> many;
  for (int i = 0; i < 40; ++i) {
    many.push_back({"とても長い名前のキャラクター" + std::to_string(i), 800 + i * 3});
  }
  std::vector<std::pair<std::string, int>> crowd;
  for (int i = 0; i < 2000; ++i) crowd.push_back({"名" + std::to_string(i), i % 300});
  // The sample, 40 long names with 800 to 917 votes, 2000 short names with 0 to 299, and a table
  // with no characters, which must still give a usable scale and plot.
  const ChartTable tables[] = {testing::SampleTable(), Finals(many), Finals(crowd), Finals({})};
  const std::pair<int, int> sizes[] = {{1200, 800}, {600, 400}};
  for (const ChartTable& table : tables) {
    for (auto [width, height] : sizes) {
      for (std::size_t top : {std::size_t{10}, std::size_t{0}}) {
        ChartOptions options;
        options.width = width;
        options.height = height;
        options.top = top;
        const Chart chart = LayoutChart(table, options);
        const std::string where = std::to_string(width) + " " + std::to_string(top) + " " +
                                  std::to_string(table.names.size());
        EXPECT_EQ(chart.display.width, width);
        // The top of the scale is a whole number of steps. yStep may not be zero even for the
        // empty table, or this remainder would divide by zero.
        EXPECT_EQ(chart.yMax % chart.yStep, 0) << where;
        for (std::size_t c = 0; c < table.names.size(); ++c) {
          EXPECT_GE(chart.yMax, table.FinalCount(c)) << where;
        }
        auto inside = [&](Point p) {
          return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height;
        };
        for (const DisplayItem& item : chart.display.items) {
          if (const auto* text = std::get_if<TextItem>(&item)) {
            EXPECT_GE(text->size, 11) << where;
            EXPECT_TRUE(inside(text->at)) << where;
            const double w = TextWidth(text->text, text->size);
            // `at` is only the anchor point, so the text's width is added to the right for kStart
            // and taken off to the left for kEnd, with 0.5 of slack. A text with another anchor is
            // checked by its point alone.
            if (text->anchor == Anchor::kStart) {
              EXPECT_LE(text->at.x + w, width + 0.5) << where;
            } else if (text->anchor == Anchor::kEnd) {
              EXPECT_GE(text->at.x - w, -0.5) << where;
            }
          } else if (const auto* line = std::get_if<PolylineItem>(&item)) {
            for (const Point& p : line->points) EXPECT_TRUE(inside(p)) << where;
          } else if (const auto* marker = std::get_if<MarkerItem>(&item)) {
            EXPECT_TRUE(inside(marker->at)) << where;
          }
        }
        EXPECT_GT(chart.plotWidth, width / 3.0) << where;
        EXPECT_GT(chart.plotHeight, height / 2.0) << where;
      }
    }
  }
}

// The counts fall from 2000 to 1 without ties. The names listed and the number in the legend's
// last line must add up to 2000: with 50 listed, it would read ほか 1950 人.
TEST(ChartLayout, ALegendTooLongForThePictureCountsTheRest) {
  std::vector<std::pair<std::string, int>> crowd;
  for (int i = 0; i < 2000; ++i) crowd.push_back({"名" + std::to_string(i), 2000 - i});
  ChartOptions all;
  all.top = 0;
  const Chart chart = LayoutChart(Finals(crowd), all);
  EXPECT_EQ(chart.series.size(), 2000u);  // every line is drawn
  std::size_t listed = 0;
  std::u16string last;
  for (const std::u16string& text : Texts(chart)) {
    if (text.rfind(u"名", 0) == 0) ++listed;
    if (text.rfind(u"ほか ", 0) == 0) last = text;
  }
  EXPECT_GT(listed, 20u);
  EXPECT_LT(listed, 200u);
  EXPECT_EQ(last, u"ほか " + ToDecimal(static_cast<std::int64_t>(2000 - listed)) + u" 人");
}

// y grows downwards, so a count of 0 lies at plotTop + plotHeight and yMax at plotTop. Hours 0 and
// 23 sit exactly on the left and right edges.
TEST(ChartLayout, PointsSitOnTheScale) {
  const Chart chart = LayoutChart(testing::SampleTable(), {});
  EXPECT_EQ(chart.yMax, 30);
  const Point origin = chart.At(0, 0);
  const Point end = chart.At(23, 30);
  EXPECT_DOUBLE_EQ(origin.x, chart.plotLeft);
  EXPECT_DOUBLE_EQ(origin.y, chart.plotTop + chart.plotHeight);
  EXPECT_DOUBLE_EQ(end.x, chart.plotLeft + chart.plotWidth);
  EXPECT_DOUBLE_EQ(end.y, chart.plotTop);
}

TEST(ChartLayout, LongTitlesAreShrunkThenCut) {
  ChartTable table = Finals({{"A", 3}});
  table.title = std::u16string(200, u'長');
  const Chart chart = LayoutChart(table, {});
  const std::u16string title = Texts(chart)[0];
  EXPECT_LT(title.size(), 200u);
  EXPECT_EQ(title.back(), u'…');
}

// With KELVORA_UPDATE_GOLDEN set, the new bytes are written before the file is read back, so the
// comparison then passes. The stream is a temporary that closes at the end of its statement, so
// the read sees the complete file.
std::string Golden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(KELVORA_GOLDEN_DIR) + "/" + name;
  if (std::getenv("KELVORA_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << actual;
  return testing::ReadBytes(path);
}

// Rerun with KELVORA_UPDATE_GOLDEN=1 after a deliberate change to the chart, and look at the
// new picture before committing it.
TEST(SvgWriter, SampleMatchesTheGoldenFile) {
  const std::string svg = WriteSvg(LayoutChart(testing::SampleTable(), {}).display);
  const std::string golden = Golden("sample_chart.svg", svg);
  // Only the first line that differs, not two whole documents.
  std::size_t at = 0;
  while (at < svg.size() && at < golden.size() && svg[at] == golden[at]) ++at;
  const std::size_t line = svg.rfind('\n', at) == std::string::npos ? 0 : svg.rfind('\n', at) + 1;
  EXPECT_TRUE(svg == golden) << "first difference in: "
                             << svg.substr(line, svg.find('\n', at) - line)
                             << "\nthe golden file has: "
                             << golden.substr(line, golden.find('\n', at) - line);
  // These two hold even when the golden file has just been rewritten: names stay real text in the
  // SVG, and the fonts to try are listed in order.
  EXPECT_NE(svg.find(">夏目ひなた</text>"), std::string::npos);
  EXPECT_NE(svg.find("'Noto Sans CJK JP', 'Yu Gothic UI', Meiryo, sans-serif"), std::string::npos);
}

TEST(SvgWriter, EscapesTextsAndIsTheSameEveryTime) {
  ChartTable table = Finals({{"<b>&\"c\"", 3}});
  table.title = u"A & B";
  const std::string svg = WriteSvg(LayoutChart(table, {}).display);
  EXPECT_NE(svg.find(">&lt;b&gt;&amp;&quot;c&quot;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">A &amp; B</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<b>"), std::string::npos);
  EXPECT_EQ(svg, WriteSvg(LayoutChart(table, {}).display));
}

#ifndef _WIN32
// Whatever a name or a title holds, the SVG is a well-formed XML document: an XML parser
// (xmllint, from libxml2-utils) takes it. XML cannot hold most C0 controls at all, not even as
// a character reference, so they are drawn as U+FFFD.
TEST(SvgWriter, EveryTextGivesAWellFormedDocument) {
  const struct {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"Nul", std::u16string(u"a\0b", 3)},
      {"StartOfHeading", u"a\x01" u"b"},
      {"Escape", u"a\x1b[2Jb"},
      {"FormFeed", u"a\x0c" u"b"},
      {"Delete", u"a\x7f" u"b"},
      {"CdataEnd", u"a]]>b"},
      {"NonCharacter", u"a\uFFFE" u"b"},
      {"LoneSurrogate", std::u16string{u'a', 0xD800, u'b'}},
      {"Markup", u"a<x a=\"1\">&amp;</x>"},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    ChartTable table = Finals({{"A", 3}});
    table.names[0] = c.text;
    table.title = c.text;
    const std::string svg = WriteSvg(LayoutChart(table, {}).display);
    std::ofstream(dir / "chart.svg", std::ios::binary) << svg;
    const std::string command =
        "xmllint --noout '" + dir / "chart.svg" + "' 2>'" + dir / "err" + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.name << ": " << dir.Read("err");
    // A document with the text dropped would be well-formed too, so the leading a must still be
    // there.
    EXPECT_NE(svg.find(">a"), std::string::npos) << c.name;
  }
}
#endif

// A name of any length is fitted to the legend, cut with "…".
TEST(ChartLayout, AVeryLongNameIsCut) {
  ChartTable table = Finals({{"A", 3}});
  table.names[0] = std::u16string(500000, u'名');
  bool cut = false;
  for (const std::u16string& text : Texts(LayoutChart(table, {}))) {
    // The size is tested first so that back() is not called on an empty text. What counts is a
    // short text that still begins with the name and ends in "…".
    cut |= text.size() > 1 && text.size() < 200 && text.back() == u'…' && text[0] == u'名';
  }
  EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace kelvora
