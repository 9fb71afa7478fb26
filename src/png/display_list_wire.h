#pragma once

// A chart's display list as bytes, to hand it across the C interface of the PNG module (see
// png_abi.h). Both ends are built from the same sources for the same machine, so numbers are
// in the machine's own byte order; the form belongs to KELVORA_PNG_ABI_VERSION. Decoding
// checks every length, count and enum against the bytes it has: anything else gives nothing,
// never a read past the end.

#include <optional>
#include <string>
#include <string_view>

#include "chart/display_list.h"

namespace kelvora {

std::string EncodeDisplayList(const DisplayList& list);

std::optional<DisplayList> DecodeDisplayList(std::string_view bytes);

}  // namespace kelvora
