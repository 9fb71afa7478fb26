/*
 * Turns the markup of one post field into plain UTF-16 text in a single pass from left to right.
 * PrepareBody looks at each unit: a "<" with a later ">" is dropped as a tag, an "&" is offered to
 * Entity, and anything else is copied. Decoded characters go straight to the result and are not
 * looked at again, so "&lt;br&gt;" ends as the text "<br>", not as a line break.
 */
#include "extract/body_text.h"

#include <array>
#include <cstdint>

namespace kelvora::extract {
namespace {

char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// "<br>", "<BR>", "<br/>", "<br />": a line break.
bool IsBreakTag(std::u16string_view tag) {
  if (tag.size() < 2 || Lower(tag[0]) != u'b' || Lower(tag[1]) != u'r') return false;
  for (char16_t c : tag.substr(2)) {
    if (c != u' ' && c != u'/') return false;
  }
  return true;
}

void AppendCodePoint(std::uint32_t code, std::u16string& out) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    // Code points from 0x10000 up need a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
    // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

// A numeric entity's text after "&#" up to ";" ("65", "x42"): its code point, or 0.
std::uint32_t NumericEntity(std::u16string_view digits) {
  const bool hex = !digits.empty() && (digits[0] == u'x' || digits[0] == u'X');
  if (hex) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 8) return 0;
  std::uint32_t code = 0;
  for (char16_t c : digits) {
    std::uint32_t digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (hex && Lower(c) >= u'a' && Lower(c) <= u'f') {
      digit = Lower(c) - u'a' + 10;
    } else {
      return 0;
    }
    code = code * (hex ? 16 : 10) + digit;
    // Tested after every digit, so the next multiplication starts from 0x10FFFF at most and cannot
    // overflow 32 bits.
    if (code > 0x10FFFF) return 0;
  }
  if (code >= 0xD800 && code <= 0xDFFF) return 0;  // half of a pair is no character
  return code;
}

// Decodes the entity at `at` ("&..."), appending it; the units it took, 0 when it is none.
std::size_t Entity(std::u16string_view text, std::size_t at, std::u16string& out) {
  constexpr std::size_t kLongest = 12;  // "&#x10FFFF;" and a little more
  // The position counts from the "&": for "&lt;" it is 3, the name is the 2 units before it, and 4
  // units are taken.
  const std::size_t semicolon = text.substr(at, kLongest).find(u';');
  if (semicolon == std::u16string_view::npos) return 0;
  const std::u16string_view name = text.substr(at + 1, semicolon - 1);
  static constexpr std::array<std::pair<std::u16string_view, char16_t>, 4> kNamed = {
      {{u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}}};
  for (const auto& [entity, c] : kNamed) {
    if (name == entity) {
      out.push_back(c);
      return semicolon + 1;
    }
  }
  if (name.size() < 2 || name[0] != u'#') return 0;
  const std::uint32_t code = NumericEntity(name.substr(1));
  // 0 doubles as the failure value, so "&#0;" is left as written.
  if (code == 0) return 0;
  AppendCodePoint(code, out);
  return semicolon + 1;
}

}  // namespace

std::u16string PrepareBody(std::u16string_view field) {
  std::u16string body;
  body.reserve(field.size());
  for (std::size_t i = 0; i < field.size();) {
    const char16_t c = field[i];
    if (c == u'<') {
      const std::size_t close = field.find(u'>', i + 1);
      if (close != std::u16string_view::npos) {
        if (IsBreakTag(field.substr(i + 1, close - i - 1))) body.push_back(u'\n');
        i = close + 1;
        continue;
      }
    } else if (c == u'&') {
      if (const std::size_t taken = Entity(field, i, body)) {
        i += taken;
        continue;
      }
    }
    body.push_back(c);
    ++i;
  }
  return body;
}

}  // namespace kelvora::extract
