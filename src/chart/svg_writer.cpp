/*
 * Writes a display list as a standalone SVG document in UTF-8. WriteSvg sets up the root element
 * and the font list, then Element turns each item into one line of markup, in list order, since
 * later SVG elements are painted over earlier ones. Numbers, colours and strokes go through small
 * helpers that return attribute text, and the texts to draw go through Escaped.
 */
#include "chart/svg_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/utf8.h"

namespace kelvora {
namespace {

// 12.5 -> "12.5", 3 -> "3", -0.004 -> "0": hundredths, rounded, written by hand.
std::string Number(double value) {
  // Working on a whole number of hundredths with a literal '.' keeps a locale's decimal comma out
  // of the file, where it would break the coordinates.
  std::int64_t hundredths = std::llround(value * 100);
  std::string text = hundredths < 0 ? "-" : "";
  const std::uint64_t magnitude =
      static_cast<std::uint64_t>(hundredths < 0 ? -hundredths : hundredths);
  text += std::to_string(magnitude / 100);
  // The tens digit is written even when it is 0, and a trailing 0 is left out: 1205 hundredths
  // give "12.05", 1250 give "12.5".
  const unsigned fraction = static_cast<unsigned>(magnitude % 100);
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text == "-0" ? "0" : text;
}

std::string Hex(Color c) {
  // Room for '#', six hex digits and the closing NUL.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// Whether XML 1.0 lets a document hold the character at all: not NUL nor the other C0 controls
// but TAB, LF and CR, nor U+FFFE and U+FFFF. Not even a character reference may stand for them.
// DEL and the C1 controls are allowed but discouraged, and draw as nothing useful.
bool IsXmlCharacter(char16_t c) {
  if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
  if (c >= 0x7F && c <= 0x9F) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

// A text as SVG character data: markup characters escaped (so "]]>" is "]]&gt;"), and the
// characters XML cannot hold replaced by U+FFFD, so that every parser takes the file.
std::string Escaped(std::u16string_view text) {
  std::u16string allowed(text);
  // The check runs on UTF-16 units before the conversion, and surrogates pass it unchanged, so
  // characters beyond U+FFFF are kept.
  for (char16_t& c : allowed) {
    if (!IsXmlCharacter(c)) c = u'\uFFFD';
  }
  std::string out;
  // Looking at single bytes is enough, because in UTF-8 the bytes of a multi-byte character are
  // all 0x80 or above and cannot match a markup character.
  for (char c : ToUtf8(allowed)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The value is inserted as it stands, so it must hold no quotes or markup characters. Callers pass
// numbers, colours, fixed words and the font list; a chart's texts become element content through
// Escaped instead.
std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

std::string StrokeAttrs(const Stroke& stroke) {
  std::string out = Attr("stroke", Hex(stroke.color)) + Attr("stroke-width", Number(stroke.width));
  const double w = stroke.width;
  switch (stroke.dash) {
    case Dash::kSolid:
      break;
    case Dash::kDashed:
      out += Attr("stroke-dasharray", Number(4 * w) + " " + Number(2 * w));
      break;
    case Dash::kDotted:
      out += Attr("stroke-dasharray", Number(w) + " " + Number(1.5 * w));
      break;
    case Dash::kDashDot:
      out += Attr("stroke-dasharray",
                  Number(4 * w) + " " + Number(1.5 * w) + " " + Number(w) + " " + Number(1.5 * w));
      break;
  }
  return out;
}

std::string Points(std::initializer_list<Point> points) {
  std::string out;
  for (const Point& p : points) {
    if (!out.empty()) out += ' ';
    out += Number(p.x) + "," + Number(p.y);
  }
  return out;
}

// The polygons reach a little beyond half the size: at size 10 the circle's radius is 5, while the
// diamond's corners lie 6.5 from the centre. As y grows downwards, the upright triangle has its
// tip at the smaller y.
std::string Marker(const MarkerItem& m) {
  const double r = m.size / 2;
  const double x = m.at.x, y = m.at.y;
  const std::string paint = Attr("fill", Hex(m.color)) + " stroke=\"#FFFFFF\" stroke-width=\"1\"";
  switch (m.shape) {
    case MarkerShape::kCircle:
      return "<circle" + Attr("cx", Number(x)) + Attr("cy", Number(y)) + Attr("r", Number(r)) +
             paint + "/>";
    case MarkerShape::kSquare:
      return "<rect" + Attr("x", Number(x - r)) + Attr("y", Number(y - r)) +
             Attr("width", Number(m.size)) + Attr("height", Number(m.size)) + paint + "/>";
    case MarkerShape::kTriangle:
      return "<polygon" +
             Attr("points",
                  Points({{x, y - r * 1.15}, {x + r * 1.15, y + r}, {x - r * 1.15, y + r}})) +
             paint + "/>";
    case MarkerShape::kInvertedTriangle:
      return "<polygon" +
             Attr("points",
                  Points({{x, y + r * 1.15}, {x + r * 1.15, y - r}, {x - r * 1.15, y - r}})) +
             paint + "/>";
    case MarkerShape::kDiamond:
      return "<polygon" +
             Attr(
                 "points",
                 Points({{x, y - r * 1.3}, {x + r * 1.3, y}, {x, y + r * 1.3}, {x - r * 1.3, y}})) +
             paint + "/>";
  }
  return {};
}

// Each kind of item is tried in turn and the rectangle is what remains. A new type in DisplayItem
// needs its own branch before that, or std::get throws.
std::string Element(const DisplayItem& item) {
  if (const auto* line = std::get_if<LineItem>(&item)) {
    return "<line" + Attr("x1", Number(line->from.x)) + Attr("y1", Number(line->from.y)) +
           Attr("x2", Number(line->to.x)) + Attr("y2", Number(line->to.y)) +
           StrokeAttrs(line->stroke) + "/>";
  }
  if (const auto* poly = std::get_if<PolylineItem>(&item)) {
    std::string points;
    for (const Point& p : poly->points) {
      if (!points.empty()) points += ' ';
      points += Number(p.x) + "," + Number(p.y);
    }
    // SVG fills a polyline with black unless told otherwise, so without fill="none" the area under
    // each series would be painted.
    return "<polyline" + Attr("points", points) + " fill=\"none\"" + StrokeAttrs(poly->stroke) +
           " stroke-linejoin=\"round\"/>";
  }
  if (const auto* marker = std::get_if<MarkerItem>(&item)) return Marker(*marker);
  if (const auto* text = std::get_if<TextItem>(&item)) {
    const char* anchor = text->anchor == Anchor::kStart    ? "start"
                         : text->anchor == Anchor::kMiddle ? "middle"
                                                           : "end";
    std::string out = "<text" + Attr("x", Number(text->at.x)) + Attr("y", Number(text->at.y)) +
                      Attr("font-size", Number(text->size)) + Attr("text-anchor", anchor) +
                      Attr("fill", Hex(text->color));
    if (text->bold) out += " font-weight=\"bold\"";
    // The turn is around the text's own anchor point, so the anchor keeps its meaning along the
    // new direction: a middle-anchored axis title stays centred on its point.
    if (text->vertical) {
      out += Attr("transform", "rotate(-90 " + Number(text->at.x) + " " + Number(text->at.y) + ")");
    }
    return out + ">" + Escaped(text->text) + "</text>";
  }
  const auto& rect = std::get<RectItem>(item);
  std::string out = "<rect" + Attr("x", Number(rect.x)) + Attr("y", Number(rect.y)) +
                    Attr("width", Number(rect.width)) + Attr("height", Number(rect.height)) +
                    Attr("fill", rect.filled ? Hex(rect.fill) : "none");
  // SVG draws no stroke by default, so leaving the attributes out gives a rectangle without an
  // outline.
  if (rect.stroke.width > 0) out += StrokeAttrs(rect.stroke);
  return out + "/>";
}

}  // namespace

std::string WriteSvg(const DisplayList& list) {
  std::string fonts;
  for (const char* font : kChartFonts) {
    if (!fonts.empty()) fonts += ", ";
    const std::string name = font;
    // Names with spaces get single quotes, as the attribute itself is in double ones. The generic
    // "sans-serif" must stay unquoted to be read as a keyword and not as a font's name.
    fonts += name.find(' ') == std::string::npos ? name : "'" + name + "'";
  }
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The viewBox equals the picture's size, so one unit of the list's coordinates is one pixel
  // until a viewer scales the picture.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attr("width", std::to_string(list.width)) +
         Attr("height", std::to_string(list.height)) +
         Attr("viewBox", "0 0 " + std::to_string(list.width) + " " + std::to_string(list.height)) +
         Attr("font-family", fonts) + ">\n";
  for (const DisplayItem& item : list.items) svg += Element(item) + "\n";
  return svg + "</svg>\n";
}

}  // namespace kelvora
