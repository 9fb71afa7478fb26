// The code page 932 tables generated at build time from iconv's "CP932" mapping (the Windows
// one: 0x5C is "\", 0x8160 is U+FF5E).

#include <cstdint>

#include "platform/cp932_table.h"

namespace kelvora {
namespace {
#include "cp932_tables.inc"
}  // namespace

const Cp932Table& Cp932Tables() {
  static const Cp932Table table{kSingle, kLead, kPair, kEncode};
  return table;
}

}  // namespace kelvora
