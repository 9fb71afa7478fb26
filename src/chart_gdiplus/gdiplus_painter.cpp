/*
 * Paints a display list with GDI+. PaintChart sets the drawing modes and visits the items in list
 * order, so later items cover earlier ones; ItemPainter turns each into GDI+ calls, with StrokePen
 * for lines and DrawMarker and DrawText for the rest. RenderChart does the same on a fresh bitmap.
 * The text face is looked up once and shared by all later calls, so GDI+ must already be running
 * when the first text is drawn.
 */
#include "chart_gdiplus/gdiplus_painter.h"

#include <cmath>
#include <vector>

namespace kelvora {
namespace {

namespace gp = Gdiplus;

// After the chart's own list: Windows' Japanese UI faces, then those of free font packages.
constexpr const wchar_t* kJapaneseFaces[] = {L"Yu Gothic UI", L"Meiryo",     L"Meiryo UI",
                                             L"MS UI Gothic", L"MS PGothic", L"IPAPGothic",
                                             L"IPAGothic",    L"VL PGothic"};

// The first argument is alpha: 255 makes every colour opaque.
gp::Color ToColor(Color c) {
  return gp::Color(255, c.r, c.g, c.b);
}

// Each char becomes one wchar_t without any code page, which is right for ASCII names only.
std::wstring Widen(const char* ascii) {
  return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

bool Available(const std::wstring& face) {
  gp::FontFamily family(face.c_str());
  return family.IsAvailable() != FALSE;
}

// The order is the preference: the chart's own fonts win over the Japanese faces. An empty result
// means that none is installed, and DrawText then asks for Arial.
std::wstring FindFace() {
  std::vector<std::wstring> faces;
  for (const char* face : kChartFonts) faces.push_back(Widen(face));
  for (const wchar_t* face : kJapaneseFaces) faces.emplace_back(face);
  for (const std::wstring& face : faces) {
    if (Available(face)) return face;
  }
  return {};
}

void SetDashes(gp::Pen& pen, Dash dash) {
  // Lengths in widths of the line, as the SVG writer gives them.
  static const gp::REAL kDashed[] = {4, 2};
  static const gp::REAL kDotted[] = {1, 1.5};
  static const gp::REAL kDashDot[] = {4, 1.5, 1, 1.5};
  switch (dash) {
    case Dash::kSolid:
      break;
    case Dash::kDashed:
      pen.SetDashPattern(kDashed, 2);
      break;
    case Dash::kDotted:
      pen.SetDashPattern(kDotted, 2);
      break;
    case Dash::kDashDot:
      pen.SetDashPattern(kDashDot, 4);
      break;
  }
}

// A Gdiplus::Pen cannot be copied, so it is built and set up here as a member, and lives as long
// as the drawing call needs it.
class StrokePen {
 public:
  explicit StrokePen(const Stroke& stroke)
      : pen_(ToColor(stroke.color), static_cast<gp::REAL>(stroke.width)) {
    // Round joins keep sharp turns of a polyline from growing long mitred spikes.
    pen_.SetLineJoin(gp::LineJoinRound);
    SetDashes(pen_, stroke.dash);
  }
  gp::Pen* operator->() { return &pen_; }
  gp::Pen& operator*() { return pen_; }

 private:
  gp::Pen pen_;
};

gp::PointF P(double x, double y) {
  return gp::PointF(static_cast<gp::REAL>(x), static_cast<gp::REAL>(y));
}

// Shapes are centred on m.at, filled first and then outlined in white, which sets them off from
// the lines they lie on. Triangles and diamonds reach beyond r: with size 10, r is 5, a triangle's
// tip lies 5.75 from the centre and a diamond's corners 6.5.
void DrawMarker(gp::Graphics& g, const MarkerItem& m) {
  const double r = m.size / 2;
  const double x = m.at.x, y = m.at.y;
  gp::SolidBrush fill(ToColor(m.color));
  gp::Pen outline(gp::Color(255, 255, 255, 255), 1);
  auto polygon = [&](std::initializer_list<gp::PointF> points) {
    std::vector<gp::PointF> p(points);
    g.FillPolygon(&fill, p.data(), static_cast<INT>(p.size()));
    g.DrawPolygon(&outline, p.data(), static_cast<INT>(p.size()));
  };
  const auto left = static_cast<gp::REAL>(x - r), top = static_cast<gp::REAL>(y - r);
  const auto size = static_cast<gp::REAL>(m.size);
  switch (m.shape) {
    case MarkerShape::kCircle:
      g.FillEllipse(&fill, left, top, size, size);
      g.DrawEllipse(&outline, left, top, size, size);
      break;
    case MarkerShape::kSquare:
      g.FillRectangle(&fill, left, top, size, size);
      g.DrawRectangle(&outline, left, top, size, size);
      break;
    case MarkerShape::kTriangle:
      polygon({P(x, y - r * 1.15), P(x + r * 1.15, y + r), P(x - r * 1.15, y + r)});
      break;
    case MarkerShape::kInvertedTriangle:
      polygon({P(x, y + r * 1.15), P(x + r * 1.15, y - r), P(x - r * 1.15, y - r)});
      break;
    case MarkerShape::kDiamond:
      polygon({P(x, y - r * 1.3), P(x + r * 1.3, y), P(x, y + r * 1.3), P(x - r * 1.3, y)});
      break;
  }
}

void DrawText(gp::Graphics& g, const TextItem& t) {
  const std::wstring& face = ChartFontFace();
  gp::FontFamily family(face.empty() ? L"Arial" : face.c_str());
  const INT style = t.bold ? gp::FontStyleBold : gp::FontStyleRegular;
  // UnitPixel makes the size pixels of the picture, independent of the screen's DPI.
  gp::Font font(&family, static_cast<gp::REAL>(t.size), style, gp::UnitPixel);
  // wchar_t is 16 bits on Windows, so the UTF-16 units are copied one for one and surrogate pairs
  // stay whole.
  const std::wstring text(t.text.begin(), t.text.end());
  const INT length = static_cast<INT>(text.size());

  // Typographic: no padding around the text, so the anchor and the baseline are exact.
  gp::StringFormat format(gp::StringFormat::GenericTypographic());
  // Without the first flag, spaces at the end would not count in the width, and middle and end
  // anchors would be off. NoWrap keeps the text on one line.
  format.SetFormatFlags(format.GetFormatFlags() | gp::StringFormatFlagsMeasureTrailingSpaces |
                        gp::StringFormatFlagsNoWrap);
  gp::RectF box;
  g.MeasureString(text.c_str(), length, &font, gp::PointF(0, 0), &format, &box);
  const double width = box.Width;
  // How far the text starts before its anchor: for a width of 60 it is 0, 30 or 60.
  const double shift = t.anchor == Anchor::kStart    ? 0
                       : t.anchor == Anchor::kMiddle ? width / 2
                                                     : width;
  // DrawString takes the top of the text, but t.at is on the baseline, so the text is raised by
  // its ascent. The family gives that in design units: 1800 of an em of 2048 at size 12 is about
  // 10.5 pixels.
  const double ascent = t.size * family.GetCellAscent(style) / family.GetEmHeight(style);

  const gp::GraphicsState saved = g.Save();
  // Moving first and turning second makes the text turn about its anchor; the other way round, the
  // anchor's own position would be turned too. Restore then undoes both for the next item.
  g.TranslateTransform(static_cast<gp::REAL>(t.at.x), static_cast<gp::REAL>(t.at.y));
  if (t.vertical) g.RotateTransform(-90);
  gp::SolidBrush brush(ToColor(t.color));
  g.DrawString(text.c_str(), length, &font, P(-shift, -ascent), &format, &brush);
  g.Restore(saved);
}

// One overload for each kind of item, chosen by std::visit; a kind without one would not compile.
struct ItemPainter {
  gp::Graphics& g;
  void operator()(const LineItem& line) const {
    StrokePen pen(line.stroke);
    g.DrawLine(&*pen, P(line.from.x, line.from.y), P(line.to.x, line.to.y));
  }
  void operator()(const PolylineItem& poly) const {
    // A line needs two points, so a shorter list draws nothing.
    if (poly.points.size() < 2) return;
    std::vector<gp::PointF> points;
    for (const Point& p : poly.points) points.push_back(P(p.x, p.y));
    StrokePen pen(poly.stroke);
    g.DrawLines(&*pen, points.data(), static_cast<INT>(points.size()));
  }
  void operator()(const MarkerItem& marker) const { DrawMarker(g, marker); }
  void operator()(const TextItem& text) const { DrawText(g, text); }
  void operator()(const RectItem& rect) const {
    const auto x = static_cast<gp::REAL>(rect.x), y = static_cast<gp::REAL>(rect.y);
    const auto w = static_cast<gp::REAL>(rect.width), h = static_cast<gp::REAL>(rect.height);
    if (rect.filled) {
      gp::SolidBrush fill(ToColor(rect.fill));
      g.FillRectangle(&fill, x, y, w, h);
    }
    // The outline goes over the fill. Width 0 means no outline, and has to be skipped because GDI+
    // draws a pen of width 0 one pixel wide.
    if (rect.stroke.width > 0) {
      StrokePen pen(rect.stroke);
      g.DrawRectangle(&*pen, x, y, w, h);
    }
  }
};

}  // namespace

GdiplusSession::GdiplusSession() {
  gp::GdiplusStartupInput input;
  running_ = gp::GdiplusStartup(&token_, &input, nullptr) == gp::Ok;
}

// Only a startup that succeeded has a token to shut down.
GdiplusSession::~GdiplusSession() {
  if (running_) gp::GdiplusShutdown(token_);
}

// The search runs on the first call and its result is kept until the program ends, even an empty
// one. Fonts installed later are not noticed.
const std::wstring& ChartFontFace() {
  static const std::wstring face = FindFace();
  return face;
}

void PaintChart(gp::Graphics& graphics, const DisplayList& list) {
  const gp::GraphicsState saved = graphics.Save();
  graphics.SetSmoothingMode(gp::SmoothingModeAntiAlias);
  // Pixel (x, y) covers x … x + 1, as in SVG and QPainter.
  graphics.SetPixelOffsetMode(gp::PixelOffsetModeHalf);
  graphics.SetTextRenderingHint(gp::TextRenderingHintAntiAliasGridFit);
  for (const DisplayItem& item : list.items) std::visit(ItemPainter{graphics}, item);
  graphics.Restore(saved);
}

std::unique_ptr<gp::Bitmap> RenderChart(const DisplayList& list) {
  // A side of 0 or less becomes 1, because GDI+ cannot make an empty bitmap.
  auto bitmap = std::make_unique<gp::Bitmap>(std::max(1, list.width), std::max(1, list.height),
                                             PixelFormat24bppRGB);
  gp::Graphics graphics(bitmap.get());
  graphics.Clear(gp::Color(255, 255, 255, 255));
  PaintChart(graphics, list);
  return bitmap;
}

}  // namespace kelvora
