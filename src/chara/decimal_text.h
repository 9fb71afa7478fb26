#pragma once

// Whole numbers written as decimal text: "-2", "0", "32767".

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

std::u16string ToDecimal(std::int64_t value);
// The value of a text of ASCII digits with an optional leading "-"; 0 for anything else.
std::int64_t FromDecimal(std::u16string_view text);

}  // namespace kelvora
