#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>

#include "chart/chart_layout.h"
#include "chart_qt/chart_painter.h"
#include "support/chart_tables.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// Near enough: antialiasing may blend an edge, never a marker's middle.
bool Close(QColor pixel, Color expected) {
  return std::abs(pixel.red() - expected.r) <= 8 && std::abs(pixel.green() - expected.g) <= 8 &&
         std::abs(pixel.blue() - expected.b) <= 8;
}

::testing::AssertionResult PixelIs(const QImage& image, Point at, Color expected) {
  const QColor pixel = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
  if (Close(pixel, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << at.x << ", " << at.y << "): " << pixel.name().toStdString()
         << ", expected rgb(" << int(expected.r) << ", " << int(expected.g) << ", "
         << int(expected.b) << ")";
}

// Pictures for a person to look at: KELVORA_CHART_DUMP=folder keeps them there.
void Keep(const QImage& image, const char* name) {
  if (const char* folder = std::getenv("KELVORA_CHART_DUMP")) {
    image.save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromLatin1(name));
  }
}

// The lines pass through their data points. The leader is drawn last, so its markers are on
// top everywhere; the last character is far from the others at 0:00, 8:00 and 23:00.
void ExpectLinesThroughTheirDataPoints(const QImage& image, const ChartTable& table,
                                       const Chart& chart) {
  ASSERT_EQ(chart.series.size(), 4u);
  const ChartSeries& leader = chart.series.front();
  EXPECT_EQ(table.names[leader.character], testing::U("夏目ひなた"));
  for (int hour : {0, 5, 11, 17, 23}) {
    EXPECT_TRUE(
        PixelIs(image, chart.At(hour, table.counts[leader.character][hour]), leader.style.color))
        << hour;
  }
  const ChartSeries& last = chart.series.back();
  for (int hour : {0, 8, 23}) {
    EXPECT_TRUE(
        PixelIs(image, chart.At(hour, table.counts[last.character][hour]), last.style.color))
        << hour;
  }
  // Empty plot: white between the lines and the grid.
  const Point between{(chart.At(20, 2.5).x + chart.At(21, 2.5).x) / 2, chart.At(20, 2.5).y};
  EXPECT_TRUE(PixelIs(image, between, {0xFF, 0xFF, 0xFF}));
}

QImage Decode(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                          "PNG");
}

class ChartPng : public ::testing::TestWithParam<std::pair<int, int>> {};

// The sample at both sizes: the PNG has the size asked for, and the lines pass through their
// data points.
TEST_P(ChartPng, SampleLinesPassThroughTheirDataPoints) {
  const auto [width, height] = GetParam();
  const ChartTable table = testing::SampleTable();
  ChartOptions options;
  options.width = width;
  options.height = height;
  const Chart chart = LayoutChart(table, options);
  const std::optional<std::string> png = EncodePng(RenderChart(chart.display));
  ASSERT_TRUE(png);
  const QImage image = Decode(*png);
  Keep(image, width == 1200 ? "sample-1200.png" : "sample-600.png");
  ASSERT_EQ(image.width(), width);
  ASSERT_EQ(image.height(), height);
  ExpectLinesThroughTheirDataPoints(image, table, chart);
}

#ifdef KELVORA_CLI_PATH
// The whole way, as a user runs it: kelvora-cli runs the sample, loads the module beside it in
// the build folder and writes the same picture.
TEST(ChartPngCli, SampleRunWritesItsChartThroughTheModule) {
  testing::TempDir dir;
  std::filesystem::copy(KELVORA_EXAMPLES_DIR, dir.path() / "poll",
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir.path() / "poll" / "goutput.txt");
  const std::string command = "cd '" + dir / "poll" +
                              "' && '" KELVORA_CLI_PATH "' --yes --chart chart.png >/dev/null 2>'" +
                              dir / "err" + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing::ReadBytes(dir / "err");
  EXPECT_EQ(testing::ReadBytes(dir / "err"), "確認が必要な票: 19 票 (表示 → 検票)\n");
  const QImage image = Decode(testing::ReadBytes(dir / "poll/chart.png"));
  ASSERT_EQ(image.size(), QSize(1200, 800));
  const ChartTable table = testing::SampleTable();
  ExpectLinesThroughTheirDataPoints(image, table, LayoutChart(table, {}));
}
#endif

INSTANTIATE_TEST_SUITE_P(Sizes, ChartPng,
                         ::testing::Values(std::pair{1200, 800}, std::pair{600, 400}));

TEST(ChartPngFonts, JapaneseTextHasACjkFont) {
  if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP"))) {
    GTEST_SKIP() << "Noto Sans CJK JP is not installed";
  }
  // Drawn in the chart's font, a kanji covers pixels; a missing glyph's box would not differ
  // from one kanji to the next.
  auto draw = [](const char* utf8) {
    DisplayList list{60, 40, {TextItem{{5, 30}, testing::U(utf8), 24, Anchor::kStart, {}}}};
    return RenderChart(list);
  };
  EXPECT_NE(draw("票"), draw("順"));
  EXPECT_NE(draw("票"), RenderChart({60, 40, {}}));
}

TEST(ChartPngMany, FortyCharactersAtHalfSize) {
  std::vector<std::pair<std::string, int>> many;
  for (int i = 0; i < 40; ++i) many.push_back({"キャラクター名" + std::to_string(i), 400 + i * 7});
  ChartOptions options;
  options.width = 600;
  options.height = 400;
  options.top = 0;
  const QImage image = RenderChart(LayoutChart(testing::Finals(many), options).display);
  Keep(image, "forty-600.png");
  EXPECT_EQ(image.size(), QSize(600, 400));
}

}  // namespace
}  // namespace kelvora

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No display in CI (nor when CTest lists the tests): offscreen unless the caller chose one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
