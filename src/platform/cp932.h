#pragma once

// Code page 932 (Windows Japanese "Shift_JIS") <-> UTF-16, the encoding of the control file,
// the thread logs and the table.
//
// Decoding never fails: a byte that does not start a valid character (including a lead byte
// whose next byte cannot follow it, or a lead byte at the end) becomes U+FFFD and decoding goes
// on with the very next byte, so ASCII such as "<>" right after a stray byte is still seen.
//   "A\x82\xA0" -> u"Aあ"        "\x82<>" -> u"\uFFFD<>"
// Encoding never fails either: a character code page 932 cannot hold is written as "?".

#include <string>
#include <string_view>

namespace kelvora {

std::u16string DecodeCp932(std::string_view bytes);
void AppendDecodedCp932(std::string_view bytes, std::u16string& out);

std::string EncodeCp932(std::u16string_view text);

// True when every byte is ASCII: such bytes are the same characters in code page 932, one unit
// per byte, so positions in the bytes are positions in the text.
bool IsAsciiOnly(std::string_view bytes);
void AppendEncodedCp932(std::u16string_view text, std::string& out);

}  // namespace kelvora
