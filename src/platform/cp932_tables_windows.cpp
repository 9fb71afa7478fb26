// The code page 932 tables read off Windows' own converter once, at first use, so that the rules
// for bad bytes and unencodable characters are the same as on every other platform.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/cp932_table.h"

namespace kelvora {
namespace {

constexpr UINT kCodePage = 932;

// Exactly `length` bytes as exactly one UTF-16 unit, or 0.
char16_t DecodeOne(const char* bytes, int length) {
  wchar_t units[2];
  int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, length, units, 2);
  return n == 1 ? static_cast<char16_t>(units[0]) : 0;
}

struct Tables {
  std::vector<char16_t> single = std::vector<char16_t>(256, 0);
  bool leadFlags[256] = {};
  std::vector<char16_t> pair = std::vector<char16_t>(65536, 0);
  std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(65536, 0xFFFF);
  Cp932Table view{};

  Tables() {
    for (int b = 1; b < 256; ++b) {
      char byte = static_cast<char>(b);
      if (IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(b))) {
        leadFlags[b] = true;
        for (int t = 0; t < 256; ++t) {
          char bytes[2] = {byte, static_cast<char>(t)};
          pair[(b << 8) | t] = DecodeOne(bytes, 2);
        }
      } else {
        single[b] = DecodeOne(&byte, 1);
      }
    }
    encode[0] = 0;
    for (int u = 1; u < 65536; ++u) {
      if (u >= 0xD800 && u <= 0xDFFF) continue;
      wchar_t unit = static_cast<wchar_t>(u);
      char bytes[4];
      BOOL usedDefault = FALSE;
      int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                                  nullptr, &usedDefault);
      if (usedDefault || n < 1 || n > 2) continue;
      encode[u] = n == 1 ? static_cast<unsigned char>(bytes[0])
                         : static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                      static_cast<unsigned char>(bytes[1]));
    }
    view = {single.data(), leadFlags, pair.data(), encode.data()};
  }
};

}  // namespace

const Cp932Table& Cp932Tables() {
  static const Tables tables;
  return tables.view;
}

}  // namespace kelvora
