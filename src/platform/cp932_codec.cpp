// Code page 932 through lookup tables: one lookup per character.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVORA_CP932_SSE2 1
#endif

#include "platform/cp932.h"
#include "platform/cp932_table.h"
#include "platform/utf8.h"

namespace kelvora {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::uint16_t kUnencodable = 0xFFFF;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

void AppendDecodedCp932(std::string_view bytes, std::u16string& out) {
  const Cp932Table& table = Cp932Tables();
  const char16_t* const single = table.single;
  const bool* const lead = table.lead;
  const char16_t* const pair = table.pair;
  const std::size_t start = out.size();
  out.resize(start + bytes.size());  // never more units than bytes
  char16_t* dst = out.data() + start;
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Runs of ASCII, eight bytes at a time: they are the same characters in code page 932.
    while (i + 8 <= n) {
      std::uint64_t chunk;
      std::memcpy(&chunk, src + i, 8);
      if (chunk & kHighBits) break;
      for (int k = 0; k < 8; ++k) dst[k] = src[i + k];
      dst += 8;
      i += 8;
    }
    if (i == n) break;
    const unsigned char b = src[i];
    if (b < 0x80) {
      *dst++ = b;
      ++i;
    } else if (single[b] != 0) {
      *dst++ = single[b];
      ++i;
    } else if (lead[b] && i + 1 < n && pair[(b << 8) | src[i + 1]] != 0) {
      *dst++ = pair[(b << 8) | src[i + 1]];
      i += 2;
    } else {
      *dst++ = kReplacement;  // and go on with the very next byte
      ++i;
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::u16string DecodeCp932(std::string_view bytes) {
  std::u16string out;
  AppendDecodedCp932(bytes, out);
  return out;
}

void AppendEncodedCp932(std::u16string_view text, std::string& out) {
  const std::uint16_t* const encode = Cp932Tables().encode;
  out.reserve(out.size() + text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    const std::uint16_t code = encode[u];
    if (code == kUnencodable) {
      // One "?" for a character outside the code page; a surrogate pair is one character.
      if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
      out += '?';
    } else if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
}

bool IsAsciiOnly(std::string_view bytes) {
  std::size_t i = 0;
#if defined(KELVORA_CP932_SSE2)
  // A control file's vote lines are hundreds of bytes: 64 at a time, then 16.
  __m128i high = _mm_setzero_si128();
  auto at = [&](std::size_t k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + k));
  };
  for (; i + 64 <= bytes.size(); i += 64) {
    high = _mm_or_si128(
        high, _mm_or_si128(_mm_or_si128(at(i), at(i + 16)), _mm_or_si128(at(i + 32), at(i + 48))));
  }
  for (; i + 16 <= bytes.size(); i += 16) high = _mm_or_si128(high, at(i));
  if (_mm_movemask_epi8(high) != 0) return false;
#endif
  std::uint64_t seen = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, bytes.data() + i, 8);
    seen |= chunk;
  }
  for (; i < bytes.size(); ++i) seen |= static_cast<unsigned char>(bytes[i]);
  return (seen & kHighBits) == 0;
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  AppendEncodedCp932(text, out);
  return out;
}

}  // namespace kelvora
