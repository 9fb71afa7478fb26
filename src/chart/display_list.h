#pragma once

// A chart as a list of simple shapes in pixels, (0, 0) at the top left, drawn in order: what
// every painter (SVG, QPainter, GDI+) draws the same way. Texts are placed by their baseline and
// a horizontal anchor, with a size in pixels; the painter picks the first font it has from
// kChartFonts.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelvora {

inline constexpr const char* kChartFonts[] = {"Noto Sans CJK JP", "Yu Gothic UI", "Meiryo",
                                              "sans-serif"};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

struct Point {
  double x = 0, y = 0;
};

enum class Dash : std::uint8_t { kSolid, kDashed, kDotted, kDashDot };
enum class MarkerShape : std::uint8_t { kCircle, kSquare, kTriangle, kDiamond, kInvertedTriangle };
enum class Anchor : std::uint8_t { kStart, kMiddle, kEnd };

struct Stroke {
  Color color;
  double width = 1;
  Dash dash = Dash::kSolid;
};

struct LineItem {
  Point from, to;
  Stroke stroke;
};

struct PolylineItem {
  std::vector<Point> points;
  Stroke stroke;
};

// A filled shape centred on `at`, `size` pixels across, with a thin white outline so that
// markers on top of each other stay apart.
struct MarkerItem {
  Point at;
  MarkerShape shape = MarkerShape::kCircle;
  double size = 6;
  Color color;
};

struct TextItem {
  Point at;  // on the baseline
  std::u16string text;
  double size = 12;
  Anchor anchor = Anchor::kStart;
  Color color;
  bool bold = false;
  bool vertical = false;  // turned a quarter left, reading upwards (an axis title)
};

struct RectItem {
  double x = 0, y = 0, width = 0, height = 0;
  Color fill;
  bool filled = true;
  Stroke stroke{{}, 0, Dash::kSolid};  // width 0: no outline
};

using DisplayItem = std::variant<LineItem, PolylineItem, MarkerItem, TextItem, RectItem>;

struct DisplayList {
  int width = 0;
  int height = 0;
  std::vector<DisplayItem> items;
};

}  // namespace kelvora
