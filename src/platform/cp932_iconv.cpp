// Code page 932 through iconv's "CP932" mapping (the Windows one: 0x5C is "\", 0x8160 is
// U+FF5E). Decoding uses a table filled once from iconv, character by character, so the
// replacement rule for bad bytes is exact and decoding costs one lookup per character.

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "platform/cp932.h"

namespace kelvora {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kInvalid = 0;  // U+0000 is only ever the single byte 0x00

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts as much as possible; returns the errno that stopped it (0 when all went through).
  int Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &out, &outLeft);
    return r == static_cast<size_t>(-1) ? errno : 0;
  }

 private:
  iconv_t cd_;
};

struct DecodeTable {
  std::array<char16_t, 256> single{};  // kInvalid where the byte is no character by itself
  std::array<bool, 256> lead{};
  std::vector<char16_t> pair = std::vector<char16_t>(65536, kInvalid);  // (lead << 8) | trail
};

// Decodes exactly `length` bytes to exactly one UTF-16 unit, or gives kInvalid.
char16_t DecodeOne(Iconv& cd, const char* bytes, size_t length, int& error) {
  char16_t unit[2] = {};
  const char* in = bytes;
  size_t inLeft = length;
  char* out = reinterpret_cast<char*>(unit);
  size_t outLeft = sizeof unit;
  error = cd.Convert(in, inLeft, out, outLeft);
  if (error != 0 || inLeft != 0 || outLeft != sizeof unit - 2) return kInvalid;
  unsigned char lo = static_cast<unsigned char>(reinterpret_cast<char*>(unit)[0]);
  unsigned char hi = static_cast<unsigned char>(reinterpret_cast<char*>(unit)[1]);
  return static_cast<char16_t>(lo | (hi << 8));
}

DecodeTable BuildDecodeTable() {
  DecodeTable table;
  Iconv cd("UTF-16LE", "CP932");
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    int error = 0;
    char16_t unit = DecodeOne(cd, &byte, 1, error);
    if (b == 0 || unit != kInvalid) {
      table.single[b] = b == 0 ? u'\0' : unit;
      continue;
    }
    if (error != EINVAL) continue;  // not even the start of a character
    table.lead[b] = true;
    for (int t = 0; t < 256; ++t) {
      char bytes[2] = {byte, static_cast<char>(t)};
      table.pair[(b << 8) | t] = DecodeOne(cd, bytes, 2, error);
    }
  }
  return table;
}

const DecodeTable& Table() {
  static const DecodeTable table = BuildDecodeTable();
  return table;
}

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

void AppendDecodedCp932(std::string_view bytes, std::u16string& out) {
  const DecodeTable& table = Table();
  const size_t n = bytes.size();
  out.reserve(out.size() + n);
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);  // ASCII is itself in code page 932
      continue;
    }
    char16_t single = table.single[b];
    if (single != kInvalid) {
      out += single;
    } else if (table.lead[b] && i + 1 < n &&
               table.pair[(b << 8) | static_cast<unsigned char>(bytes[i + 1])] != kInvalid) {
      out += table.pair[(b << 8) | static_cast<unsigned char>(bytes[i + 1])];
      ++i;
    } else {
      out += kReplacement;
    }
  }
}

std::u16string DecodeCp932(std::string_view bytes) {
  std::u16string out;
  AppendDecodedCp932(bytes, out);
  return out;
}

void AppendEncodedCp932(std::u16string_view text, std::string& out) {
  static thread_local Iconv cd("CP932", "UTF-16LE");
  std::string le;
  le.reserve(text.size() * 2);
  for (char16_t u : text) {
    le += static_cast<char>(u & 0xFF);
    le += static_cast<char>(u >> 8);
  }
  const char* in = le.data();
  size_t inLeft = le.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    int error = cd.Convert(in, inLeft, outPtr, outLeft);
    out.append(buffer, outPtr);
    if (error == E2BIG || error == 0) continue;
    // A character that cannot be written (or a lone surrogate): one "?" for the character.
    size_t at = (le.size() - inLeft) / 2;
    size_t units =
        IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
    out += '?';
    in += units * 2;
    inLeft -= std::min(inLeft, units * 2);
  }
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  AppendEncodedCp932(text, out);
  return out;
}

}  // namespace kelvora
