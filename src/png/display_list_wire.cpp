/*
 * Turns a display list into one run of bytes and back. Encoding writes the width, the height and
 * an item count, then each item as a tag byte followed by its fields; decoding reads the same
 * sequence and gives nothing at the first value it refuses. No field names or offsets are stored,
 * so the writer's and the reader's order and types must match field for field. The reader keeps
 * one shrinking view of the input, which every read shortens from the front.
 */
#include "png/display_list_wire.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kelvora {
namespace {

// One tag byte before each item, in the order of DisplayItem's alternatives.
enum class Tag : std::uint8_t { kLine, kPolyline, kMarker, kText, kRect };

class Writer {
 public:
  // Copies the value's own bytes, so the C++ type of a field decides its width on the wire:
  // changing a field's type changes the form even if no line here changes.
  template <typename T>
  void Put(T value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.append(raw, sizeof(T));
  }
  void Put(Color c) {
    Put(c.r);
    Put(c.g);
    Put(c.b);
  }
  void Put(Point p) {
    Put(p.x);
    Put(p.y);
  }
  void Put(const Stroke& s) {
    Put(s.color);
    Put(s.width);
    Put(s.dash);
  }
  // The length goes first, in char16_t units rather than bytes: three units take 4 + 6 = 10 bytes.
  void Put(std::u16string_view text) {
    Put(static_cast<std::uint32_t>(text.size()));
    bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  }

  void Item(const LineItem& item) {
    Put(Tag::kLine);
    Put(item.from);
    Put(item.to);
    Put(item.stroke);
  }
  void Item(const PolylineItem& item) {
    Put(Tag::kPolyline);
    Put(static_cast<std::uint32_t>(item.points.size()));
    for (Point p : item.points) Put(p);
    Put(item.stroke);
  }
  void Item(const MarkerItem& item) {
    Put(Tag::kMarker);
    Put(item.at);
    Put(item.shape);
    Put(item.size);
    Put(item.color);
  }
  void Item(const TextItem& item) {
    Put(Tag::kText);
    Put(item.at);
    // The explicit view selects the text overload; a std::u16string passed as it is would match
    // the template better and stop at its static_assert.
    Put(std::u16string_view(item.text));
    Put(item.size);
    Put(item.anchor);
    Put(item.color);
    Put(item.bold);
    Put(item.vertical);
  }
  void Item(const RectItem& item) {
    Put(Tag::kRect);
    Put(item.x);
    Put(item.y);
    Put(item.width);
    Put(item.height);
    Put(item.fill);
    Put(item.filled);
    Put(item.stroke);
  }

  // Moves the buffer out, so it is the last call on a writer.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Every Get fails (returns false) once the bytes run out or a value is out of its range; the
// reader then stays failed.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  template <typename T>
  bool Get(T& value) {
    static_assert(std::is_arithmetic_v<T>);
    if (rest_.size() < sizeof(T)) return Fail();
    std::memcpy(&value, rest_.data(), sizeof(T));
    rest_.remove_prefix(sizeof(T));
    return true;
  }
  // Read through a byte because a bool holding anything but 0 or 1 would be undefined behaviour.
  bool Get(bool& value) {
    std::uint8_t raw = 0;
    if (!Get(raw) || raw > 1) return Fail();
    value = raw == 1;
    return true;
  }
  // An enum whose last value is `last`.
  template <typename E>
  bool GetEnum(E& value, E last) {
    std::underlying_type_t<E> raw{};
    // A new last enumerator must also be passed by the callers, or its values are refused. With
    // Tag::kRect (4) as the last, a tag byte of 5 fails.
    if (!Get(raw) || raw > static_cast<std::underlying_type_t<E>>(last)) return Fail();
    value = static_cast<E>(raw);
    return true;
  }
  bool Get(Color& c) { return Get(c.r) && Get(c.g) && Get(c.b); }
  bool Get(Point& p) { return Get(p.x) && Get(p.y); }
  bool Get(Stroke& s) { return Get(s.color) && Get(s.width) && GetEnum(s.dash, Dash::kDashDot); }
  bool Get(std::u16string& text) {
    std::uint32_t size = 0;
    // Dividing the bytes left, instead of multiplying the size read, cannot overflow. With 7 bytes
    // left there is room for 3 units, so a size of 4 fails before the resize.
    if (!Get(size) || rest_.size() / sizeof(char16_t) < size) return Fail();
    text.resize(size);
    std::memcpy(text.data(), rest_.data(), size * sizeof(char16_t));
    rest_.remove_prefix(size * sizeof(char16_t));
    return true;
  }
  // A count of things that take at least `each` bytes apiece: more than the bytes left can
  // hold is a broken list, not a reason to reserve memory for it.
  bool GetCount(std::uint32_t& count, std::size_t each) {
    return Get(count) && (rest_.size() / each >= count || Fail());
  }

  bool Item(DisplayItem& out) {
    Tag tag{};
    if (!GetEnum(tag, Tag::kRect)) return false;
    switch (tag) {
      case Tag::kLine: {
        LineItem item;
        if (!Get(item.from) || !Get(item.to) || !Get(item.stroke)) return false;
        out = std::move(item);
        return true;
      }
      case Tag::kPolyline: {
        PolylineItem item;
        std::uint32_t count = 0;
        // With 40 bytes left and 16 per point the quotient is 2, so a count of 3 fails before any
        // points are allocated.
        if (!GetCount(count, 2 * sizeof(double))) return false;
        item.points.resize(count);
        for (Point& p : item.points) {
          if (!Get(p)) return false;
        }
        if (!Get(item.stroke)) return false;
        out = std::move(item);
        return true;
      }
      case Tag::kMarker: {
        MarkerItem item;
        if (!Get(item.at) || !GetEnum(item.shape, MarkerShape::kInvertedTriangle) ||
            !Get(item.size) || !Get(item.color)) {
          return false;
        }
        out = std::move(item);
        return true;
      }
      case Tag::kText: {
        TextItem item;
        if (!Get(item.at) || !Get(item.text) || !Get(item.size) ||
            !GetEnum(item.anchor, Anchor::kEnd) || !Get(item.color) || !Get(item.bold) ||
            !Get(item.vertical)) {
          return false;
        }
        out = std::move(item);
        return true;
      }
      case Tag::kRect: {
        RectItem item;
        if (!Get(item.x) || !Get(item.y) || !Get(item.width) || !Get(item.height) ||
            !Get(item.fill) || !Get(item.filled) || !Get(item.stroke)) {
          return false;
        }
        out = std::move(item);
        return true;
      }
    }
    return false;
  }

  // The flag is needed because a failed reader also has an empty view.
  bool AtEnd() const { return ok_ && rest_.empty(); }

 private:
  bool Fail() {
    ok_ = false;
    // Dropping the rest makes each later read fail on its size check.
    rest_ = {};
    return false;
  }

  std::string_view rest_;
  bool ok_ = true;
};

}  // namespace

std::string EncodeDisplayList(const DisplayList& list) {
  Writer writer;
  writer.Put(static_cast<std::int32_t>(list.width));
  writer.Put(static_cast<std::int32_t>(list.height));
  writer.Put(static_cast<std::uint32_t>(list.items.size()));
  for (const DisplayItem& item : list.items) {
    std::visit([&](const auto& alternative) { writer.Item(alternative); }, item);
  }
  return writer.Take();
}

std::optional<DisplayList> DecodeDisplayList(std::string_view bytes) {
  Reader reader(bytes);
  DisplayList list;
  std::int32_t width = 0, height = 0;
  std::uint32_t count = 0;
  // Every item takes at least its tag byte, so the count can't exceed the bytes left; an empty
  // list is just the 12 bytes of these three numbers.
  if (!reader.Get(width) || !reader.Get(height) || !reader.GetCount(count, 1)) return std::nullopt;
  if (width < 0 || height < 0) return std::nullopt;
  list.width = width;
  list.height = height;
  list.items.resize(count);
  for (DisplayItem& item : list.items) {
    if (!reader.Item(item)) return std::nullopt;
  }
  // Bytes left over after the last item make the whole input invalid.
  if (!reader.AtEnd()) return std::nullopt;
  return list;
}

}  // namespace kelvora
