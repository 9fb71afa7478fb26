#pragma once

// The lookup tables behind the code page 932 conversion, filled by each platform from its own
// converter: on POSIX at build time from iconv's "CP932", on Windows at first use from
// MultiByteToWideChar and WideCharToMultiByte.

#include <cstdint>

namespace kelvora {

struct Cp932Table {
  const char16_t* single;       // [256] the character of a byte alone; 0 when none (0x00 is 0)
  const bool* lead;             // [256] the byte starts a double-byte character
  const char16_t* pair;         // [65536] (lead << 8) | trail -> its character; 0 when invalid
  const std::uint16_t* encode;  // [65536] a unit's bytes: below 0x100 one byte, else lead << 8 |
                                // trail; 0xFFFF when the code page cannot hold it
};

const Cp932Table& Cp932Tables();

}  // namespace kelvora
