// The chart drawn by GDI+: PNG bytes of the size asked for, decoded again, with each line's
// colour at its data points, and Japanese texts in a face that has their glyphs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "chart/chart_layout.h"
#include "chart_gdiplus/gdiplus_png.h"
#include "support/chart_tables.h"

namespace kelvora {
namespace {

namespace gp = Gdiplus;

// The PNG decoded by GDI+ again.
std::unique_ptr<gp::Bitmap> Decode(const std::string& png) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, png.size());
  std::memcpy(GlobalLock(memory), png.data(), png.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(memory, TRUE, &stream);
  auto bitmap = std::make_unique<gp::Bitmap>(stream);
  stream->Release();  // the bitmap holds its own reference
  return bitmap;
}

::testing::AssertionResult PixelIs(gp::Bitmap& image, Point at, Color expected) {
  gp::Color pixel;
  image.GetPixel(static_cast<INT>(at.x), static_cast<INT>(at.y), &pixel);
  // Near enough: antialiasing may blend an edge, never a marker's middle.
  if (std::abs(pixel.GetR() - expected.r) <= 8 && std::abs(pixel.GetG() - expected.g) <= 8 &&
      std::abs(pixel.GetB() - expected.b) <= 8)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << at.x << ", " << at.y << "): rgb(" << int(pixel.GetR()) << ", "
         << int(pixel.GetG()) << ", " << int(pixel.GetB()) << "), expected rgb(" << int(expected.r)
         << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

// Pictures for a person to look at: KELVORA_CHART_DUMP=folder keeps them there.
void Keep(const std::string& png, const char* name) {
  if (const char* folder = std::getenv("KELVORA_CHART_DUMP")) {
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << png;
  }
}

class GdiplusChart : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  GdiplusSession session;
};

// The sample at both sizes. The leader is drawn last, so its markers are on top everywhere;
// the last character is far from the others at 0:00, 8:00 and 23:00.
TEST_P(GdiplusChart, SampleLinesPassThroughTheirDataPoints) {
  ASSERT_TRUE(session.Running());
  const auto [width, height] = GetParam();
  const ChartTable table = testing::SampleTable();
  ChartOptions options;
  options.width = width;
  options.height = height;
  const Chart chart = LayoutChart(table, options);
  const std::optional<std::string> png = GdiplusPng(chart.display);
  ASSERT_TRUE(png);
  ASSERT_GT(png->size(), 8u);
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  Keep(*png, width == 1200 ? "gdiplus-1200.png" : "gdiplus-600.png");
  std::unique_ptr<gp::Bitmap> image = Decode(*png);
  ASSERT_EQ(image->GetLastStatus(), gp::Ok);
  ASSERT_EQ(static_cast<int>(image->GetWidth()), width);
  ASSERT_EQ(static_cast<int>(image->GetHeight()), height);

  ASSERT_EQ(chart.series.size(), 4u);
  const ChartSeries& leader = chart.series.front();
  for (int hour : {0, 5, 11, 17, 23}) {
    EXPECT_TRUE(
        PixelIs(*image, chart.At(hour, table.counts[leader.character][hour]), leader.style.color))
        << hour;
  }
  const ChartSeries& last = chart.series.back();
  for (int hour : {0, 8, 23}) {
    EXPECT_TRUE(
        PixelIs(*image, chart.At(hour, table.counts[last.character][hour]), last.style.color))
        << hour;
  }
  // Empty plot: white between the lines and the grid.
  const Point between{(chart.At(20, 2.5).x + chart.At(21, 2.5).x) / 2, chart.At(20, 2.5).y};
  EXPECT_TRUE(PixelIs(*image, between, {0xFF, 0xFF, 0xFF}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GdiplusChart,
                         ::testing::Values(std::pair{1200, 800}, std::pair{600, 400}));

// How many pixels of a picture are not white.
int Inked(const DisplayList& list) {
  std::unique_ptr<gp::Bitmap> image = RenderChart(list);
  int inked = 0;
  for (INT y = 0; y < static_cast<INT>(image->GetHeight()); ++y) {
    for (INT x = 0; x < static_cast<INT>(image->GetWidth()); ++x) {
      gp::Color pixel;
      image->GetPixel(x, y, &pixel);
      if (pixel.GetR() != 255 || pixel.GetG() != 255 || pixel.GetB() != 255) ++inked;
    }
  }
  return inked;
}

TEST(GdiplusChartText, JapaneseTextIsDrawnInAFaceThatHasIt) {
  GdiplusSession session;
  ASSERT_FALSE(ChartFontFace().empty()) << "no chart font is installed";
  std::wcout << L"chart font: " << ChartFontFace() << L"\n";
  // A font without the glyphs would draw the same box for both kanji.
  auto draw = [](const char* utf8, bool vertical = false) {
    TextItem text{{20, 50}, testing::U(utf8), 24, Anchor::kStart, {}};
    text.vertical = vertical;
    return DisplayList{60, 60, {text}};
  };
  std::unique_ptr<gp::Bitmap> a = RenderChart(draw("票"));
  std::unique_ptr<gp::Bitmap> b = RenderChart(draw("順"));
  int differ = 0;
  for (INT y = 0; y < 60; ++y) {
    for (INT x = 0; x < 60; ++x) {
      gp::Color p, q;
      a->GetPixel(x, y, &p);
      b->GetPixel(x, y, &q);
      if (p.GetValue() != q.GetValue()) ++differ;
    }
  }
  EXPECT_GT(differ, 20);
  EXPECT_GT(Inked(draw("票")), 20);
  EXPECT_EQ(Inked(DisplayList{60, 60, {}}), 0);
}

TEST(GdiplusChartText, AnchorsAndTurnsPlaceTheText) {
  GdiplusSession session;
  // Where the ink of one text lies: its leftmost, rightmost, top and bottom pixels.
  struct Ink {
    int left = 1000, right = -1, top = 1000, bottom = -1;
  };
  auto ink = [](TextItem text) {
    std::unique_ptr<gp::Bitmap> image = RenderChart({200, 200, {text}});
    Ink found;
    for (INT y = 0; y < 200; ++y) {
      for (INT x = 0; x < 200; ++x) {
        gp::Color p;
        image->GetPixel(x, y, &p);
        if (p.GetR() > 128) continue;
        found = {std::min(found.left, x), std::max(found.right, x), std::min(found.top, y),
                 std::max(found.bottom, y)};
      }
    }
    return found;
  };
  struct Case {
    const char* name;
    Anchor anchor;
    bool vertical;
  };
  for (const Case& c :
       {Case{"start", Anchor::kStart, false}, Case{"middle", Anchor::kMiddle, false},
        Case{"end", Anchor::kEnd, false}, Case{"vertical", Anchor::kMiddle, true}}) {
    SCOPED_TRACE(c.name);
    TextItem text{{100, 100}, u"票数 123", 20, c.anchor, {}};
    text.vertical = c.vertical;
    const Ink i = ink(text);
    if (c.vertical) {
      // Turned a quarter left: tall, centred on y = 100, and left of the baseline x = 100.
      EXPECT_GT(i.bottom - i.top, 2 * (i.right - i.left));
      EXPECT_NEAR((i.top + i.bottom) / 2.0, 100, 4);
      EXPECT_LE(i.right, 101);
      continue;
    }
    EXPECT_LE(i.bottom, 101);  // the baseline (票 reaches a little below it)
    EXPECT_GE(i.bottom, 96);
    const double middle = (i.left + i.right) / 2.0;
    switch (c.anchor) {
      case Anchor::kStart:
        EXPECT_NEAR(i.left, 100, 3);
        break;
      case Anchor::kMiddle:
        EXPECT_NEAR(middle, 100, 3);
        break;
      case Anchor::kEnd:
        EXPECT_NEAR(i.right, 100, 3);
        break;
    }
  }
}

TEST(GdiplusChartLines, DashesLeaveGapsAndSolidLinesNone) {
  GdiplusSession session;
  auto covered = [](Dash dash) {
    DisplayList list{200, 20, {LineItem{{10, 10}, {190, 10}, {{0, 0, 0}, 2, dash}}}};
    std::unique_ptr<gp::Bitmap> image = RenderChart(list);
    int dark = 0;
    for (INT x = 10; x < 190; ++x) {
      gp::Color p;
      image->GetPixel(x, 10, &p);
      if (p.GetR() < 128) ++dark;
    }
    return dark;
  };
  EXPECT_GE(covered(Dash::kSolid), 178);
  for (Dash dash : {Dash::kDashed, Dash::kDotted, Dash::kDashDot}) {
    const int dark = covered(dash);
    EXPECT_LT(dark, 170) << int(dash);
    EXPECT_GT(dark, 40) << int(dash);
  }
}

}  // namespace
}  // namespace kelvora
