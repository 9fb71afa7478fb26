/*
 * Paints a display list with Qt. PaintChart visits the items in order, later ones on top, and
 * ItemPainter sets the pen and brush an item needs before drawing it, because the painter keeps
 * those of the item before. RenderChart paints onto a white image of the list's size, and
 * EncodePng turns such an image into PNG bytes.
 */
#include "chart_qt/chart_painter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "chart_qt/qt_text.h"

namespace kelvora {
namespace {

QColor ToQColor(Color c) {
  return QColor(c.r, c.g, c.b);
}

QPen ToPen(const Stroke& stroke) {
  QPen pen(ToQColor(stroke.color), stroke.width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // Dash lengths in widths of the line, as the SVG writer gives them.
  switch (stroke.dash) {
    case Dash::kSolid:
      break;
    case Dash::kDashed:
      pen.setDashPattern({4, 2});
      break;
    case Dash::kDotted:
      pen.setDashPattern({1, 1.5});
      break;
    case Dash::kDashDot:
      pen.setDashPattern({4, 1.5, 1, 1.5});
      break;
  }
  return pen;
}

// Qt tries the families in order; the style hint guides its choice when none of them is there.
QFont ChartFont(double size, bool bold) {
  QFont font;
  QStringList families;
  for (const char* family : kChartFonts) families.append(QString::fromLatin1(family));
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  // Rounded to whole pixels, as setPixelSize takes an int: 11.5 gives 12. The minimum of 1 is
  // needed because Qt refuses a size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  font.setBold(bold);
  return font;
}

void DrawMarker(QPainter& painter, const MarkerItem& m) {
  const double r = m.size / 2;
  const double x = m.at.x, y = m.at.y;
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(ToQColor(m.color));
  switch (m.shape) {
    case MarkerShape::kCircle:
      // Takes the centre and the radii, where the square below takes its corner and full size.
      painter.drawEllipse(QPointF(x, y), r, r);
      break;
    case MarkerShape::kSquare:
      painter.drawRect(QRectF(x - r, y - r, m.size, m.size));
      break;
    case MarkerShape::kTriangle:
      painter.drawPolygon(
          QPolygonF({{x, y - r * 1.15}, {x + r * 1.15, y + r}, {x - r * 1.15, y + r}}));
      break;
    case MarkerShape::kInvertedTriangle:
      painter.drawPolygon(
          QPolygonF({{x, y + r * 1.15}, {x + r * 1.15, y - r}, {x - r * 1.15, y - r}}));
      break;
    case MarkerShape::kDiamond:
      painter.drawPolygon(
          QPolygonF({{x, y - r * 1.3}, {x + r * 1.3, y}, {x, y + r * 1.3}, {x - r * 1.3, y}}));
      break;
  }
}

void DrawText(QPainter& painter, const TextItem& t) {
  const QString text = ToQString(t.text);
  painter.setFont(ChartFont(t.size, t.bold));
  painter.setPen(ToQColor(t.color));
  const double width = QFontMetricsF(painter.font()).horizontalAdvance(text);
  // How far the text starts before its anchor: for a width of 40 it is 0, 20 or 40.
  const double shift = t.anchor == Anchor::kStart    ? 0
                       : t.anchor == Anchor::kMiddle ? width / 2
                                                     : width;
  painter.save();
  painter.translate(t.at.x, t.at.y);
  // Turned after the move, so about the anchor; a negative angle is counter-clockwise and the text
  // reads upwards.
  if (t.vertical) painter.rotate(-90);
  // At a point, drawText puts the baseline there, so y is 0 and no ascent is needed.
  painter.drawText(QPointF(-shift, 0), text);
  painter.restore();
}

struct ItemPainter {
  QPainter& painter;
  void operator()(const LineItem& line) const {
    painter.setPen(ToPen(line.stroke));
    painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
  }
  void operator()(const PolylineItem& poly) const {
    QPolygonF points;
    for (const Point& p : poly.points) points.append(QPointF(p.x, p.y));
    painter.setPen(ToPen(poly.stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points);
  }
  void operator()(const MarkerItem& marker) const { DrawMarker(painter, marker); }
  void operator()(const TextItem& text) const { DrawText(painter, text); }
  void operator()(const RectItem& rect) const {
    // A pen of width 0 would still draw a one-pixel line in Qt, so no outline needs NoPen.
    painter.setPen(rect.stroke.width > 0 ? ToPen(rect.stroke) : QPen(Qt::NoPen));
    // NoBrush must be set as well, or an unfilled rectangle would take the colour of the marker or
    // rectangle before it.
    painter.setBrush(rect.filled ? QBrush(ToQColor(rect.fill)) : QBrush(Qt::NoBrush));
    painter.drawRect(QRectF(rect.x, rect.y, rect.width, rect.height));
  }
};

}  // namespace

// Save and restore give the caller back its own pen, brush, font and render hints.
void PaintChart(QPainter& painter, const DisplayList& list) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const DisplayItem& item : list.items) std::visit(ItemPainter{painter}, item);
  painter.restore();
}

QImage RenderChart(const DisplayList& list) {
  QImage image(std::max(1, list.width), std::max(1, list.height), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so it is filled before anything is painted.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintChart(painter, list);
  return image;
}

std::optional<std::string> EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  // Copied by its size, since PNG data contains zero bytes that would end a C string.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace kelvora
