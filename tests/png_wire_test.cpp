#include <gtest/gtest.h>

#include <cstring>

#include "chart/chart_layout.h"
#include "chart/svg_writer.h"
#include "png/display_list_wire.h"
#include "support/chart_tables.h"

namespace kelvora {
namespace {

// Every kind of item with every field away from its default, the last value of each enum, and
// a text beyond the BMP (a surrogate pair) and an empty one.
DisplayList EveryKind() {
  DisplayList list{640, 480, {}};
  list.items.push_back(LineItem{{1.5, 2.25}, {300, 400.125}, {{1, 2, 3}, 2.5, Dash::kDashDot}});
  list.items.push_back(
      PolylineItem{{{0, 0}, {10, 20}, {30, -5}}, {{200, 100, 0}, 1, Dash::kDotted}});
  list.items.push_back(PolylineItem{{}, {}});
  list.items.push_back(MarkerItem{{50, 60}, MarkerShape::kInvertedTriangle, 9, {9, 8, 7}});
  TextItem text{{70, 80}, {}, 14, Anchor::kEnd, {4, 5, 6}, true, true};
  text.text = u"票数 \U0001F600";
  list.items.emplace_back(std::move(text));
  list.items.emplace_back(std::in_place_type<TextItem>);
  list.items.push_back(
      RectItem{1, 2, 3, 4, {250, 251, 252}, false, {{7, 7, 7}, 0.5, Dash::kDashed}});
  return list;
}

std::vector<std::pair<const char*, DisplayList>> Lists() {
  ChartOptions half;
  half.width = 600;
  half.height = 400;
  half.top = 0;
  return {{"EveryKind", EveryKind()},
          {"Empty", DisplayList{}},
          {"Sample", LayoutChart(testing::SampleTable(), {}).display},
          {"SampleHalfSizeAll", LayoutChart(testing::SampleTable(), half).display}};
}

// The decoded list draws as the original: the SVG writer reads every field a painter uses.
TEST(DisplayListWire, DecodesToWhatWasEncoded) {
  for (const auto& [name, list] : Lists()) {
    const std::string wire = EncodeDisplayList(list);
    const std::optional<DisplayList> back = DecodeDisplayList(wire);
    ASSERT_TRUE(back) << name;
    EXPECT_EQ(back->width, list.width) << name;
    EXPECT_EQ(back->height, list.height) << name;
    EXPECT_EQ(back->items.size(), list.items.size()) << name;
    EXPECT_EQ(WriteSvg(*back), WriteSvg(list)) << name;
    EXPECT_EQ(EncodeDisplayList(*back), wire) << name;
  }
}

TEST(DisplayListWire, CutOrLongerBytesAreNoList) {
  for (const auto& [name, list] : Lists()) {
    const std::string wire = EncodeDisplayList(list);
    for (std::size_t size = 0; size < wire.size(); ++size) {
      EXPECT_FALSE(DecodeDisplayList(std::string_view(wire).substr(0, size))) << name << size;
    }
    EXPECT_FALSE(DecodeDisplayList(wire + '\0')) << name;
  }
}

// One field overwritten with a value out of its range. The offsets follow the wire form: a
// 12-byte head (width, height, count), then each item's tag and fields in declaration order.
TEST(DisplayListWire, ValuesOutOfRangeAreNoList) {
  struct Case {
    const char* name;
    DisplayItem item;
    std::size_t offset;
    std::string bytes;
  };
  const std::string huge("\xFF\xFF\xFF\x7F", 4);
  const Case cases[] = {
      {"UnknownTag", LineItem{}, 12, "\x05"},
      {"UnknownDash", LineItem{}, 12 + 1 + 32 + 3 + 8, "\x04"},
      {"UnknownMarker", MarkerItem{}, 12 + 1 + 16, "\x05"},
      {"UnknownAnchor", TextItem{}, 12 + 1 + 16 + 4 + 8, "\x03"},
      {"BoolNeitherZeroNorOne", RectItem{}, 12 + 1 + 32 + 3, "\x02"},
      {"MorePointsThanBytes", PolylineItem{}, 12 + 1, huge},
      {"LongerTextThanBytes", TextItem{}, 12 + 1 + 16, huge},
      {"MoreItemsThanBytes", LineItem{}, 8, huge},
      {"NegativeWidth", LineItem{}, 0, std::string("\xFF\xFF\xFF\xFF", 4)},
  };
  for (const Case& c : cases) {
    std::string wire = EncodeDisplayList(DisplayList{10, 10, {c.item}});
    ASSERT_TRUE(DecodeDisplayList(wire)) << c.name;
    ASSERT_LE(c.offset + c.bytes.size(), wire.size()) << c.name;
    wire.replace(c.offset, c.bytes.size(), c.bytes);
    EXPECT_FALSE(DecodeDisplayList(wire)) << c.name;
  }
}

}  // namespace
}  // namespace kelvora
