#pragma once

// Whole numbers written as decimal text: "-2", "0", "32767".

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

std::u16string ToDecimal(std::int64_t value);
// Adds 1 to a count kept as decimal text, in place, and gives the value it had: "9" -> "10"
// (gives 9), "" -> "1" (gives 0); a text that is not a plain count ("-3", "007", "x") is read as
// FromDecimal reads it.
std::int64_t IncrementDecimal(std::u16string& text);
// The value of a text of ASCII digits with an optional leading "-"; 0 for anything else.
std::int64_t FromDecimal(std::u16string_view text);

}  // namespace kelvora
