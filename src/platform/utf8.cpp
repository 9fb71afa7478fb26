#include "platform/utf8.h"

namespace kelvora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kEscapeBase = 0xDC00;  // a bad byte b of a path is held as U+DC00 + b

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

// Encodes `text`; a lone surrogate goes to `lone`, which appends what stands for it or says
// that nothing does.
template <class Lone>
bool Encode(std::u16string_view text, std::string& out, Lone lone) {
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      if (!lone(u)) return false;
    } else {
      AppendUtf8(out, u);
    }
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  Encode(text, out, [&](char16_t) {
    AppendUtf8(out, kReplacement);
    return true;
  });
  return out;
}

namespace {

// The length of the valid UTF-8 character at bytes[i] and its value; 0 when there is none.
int CharacterAt(std::string_view bytes, std::size_t i, char32_t& c) {
  const unsigned char b = static_cast<unsigned char>(bytes[i]);
  const int length = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
  c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
  bool valid = length != 0 && i + length <= bytes.size();
  for (int k = 1; valid && k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    valid = (next & 0xC0) == 0x80;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (valid && (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
    valid = false;
  }
  return valid ? length : 0;
}

// Each byte that is not part of valid UTF-8 becomes U+FFFD, or with `escape` the lone surrogate
// that stands for it.
std::u16string Decode(std::string_view bytes, bool escape) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    char32_t c = 0;
    if (const int length = CharacterAt(bytes, i, c)) {
      AppendUtf16(out, c);
      i += static_cast<std::size_t>(length);
    } else {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      out += escape ? static_cast<char16_t>(kEscapeBase + b) : static_cast<char16_t>(kReplacement);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) {
  return Decode(bytes, false);
}

bool IsValidUtf8(std::string_view bytes) {
  char32_t c = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
    } else if (const int length = CharacterAt(bytes, i, c)) {
      i += static_cast<std::size_t>(length);
    } else {
      return false;
    }
  }
  return true;
}

std::u16string PathFromBytes(std::string_view bytes) {
  return Decode(bytes, true);
}

std::optional<std::string> PathToBytes(std::u16string_view path) {
  std::string out;
  const bool named = Encode(path, out, [&](char16_t u) {
    if (u < kEscapeBase + 0x80 || u > kEscapeBase + 0xFF) return false;  // stands for no byte
    out += static_cast<char>(u - kEscapeBase);
    return true;
  });
  if (!named) return std::nullopt;
  return out;
}

}  // namespace kelvora
