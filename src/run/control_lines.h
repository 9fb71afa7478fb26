#pragma once

// The lines of a control file, one helper per kind of line. The file is:
//   logs                                  folder of the thread logs ("/" or "\")
//   第1回 人気投票                         title, shown when the run ends
//   1072915200 1073001600                  thread keys, cut at every single space
//   ■キャラクター春野さくら　12票          character line: the name starts at the 8th character
//   1072915200-5, 1073001600-12,           vote line: every piece before the last ", " is a vote
//   以上                                   the last line is never read

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

//   "a b" -> {"a", "b"}   "a  b" -> {"a", "", "b"}   "" -> {""}
std::vector<std::u16string> SplitKeys(std::u16string_view line);

bool IsCharacterLine(std::u16string_view line);  // holds "キャラクター" anywhere
bool IsVoteLine(std::u16string_view line);       // holds ", " (and is no character line)
bool IsVoteLine(std::string_view bytes);         // the same on the bytes: ", " is ASCII

// From the 8th character up to the first "　" at or after it, or to the end of the line;
// empty for a line of fewer than 8 characters.
std::u16string_view CharacterName(std::u16string_view line);

// Calls `vote` with every piece before the last ", ", in order, while it returns true:
//   "a, b, c" -> "a", "b"     "a, , " -> "a", ""     "a" -> nothing
// Works on the text or, for a line of ASCII alone, on its bytes.
template <class Char, class Visit>
bool ForEachVote(std::basic_string_view<Char> line, Visit vote) {
  const Char separator[] = {Char(','), Char(' ')};
  const std::basic_string_view<Char> comma(separator, 2);
  for (std::size_t at = line.find(comma); at != line.npos; at = line.find(comma)) {
    if (!vote(line.substr(0, at))) return false;
    line.remove_prefix(at + 2);
  }
  return true;
}

struct VoteParts {
  std::u16string_view key;    // before the first "-"
  std::u16string_view index;  // after it
};
// Empty when the vote has no "-".
std::optional<VoteParts> SplitVote(std::u16string_view vote);

// The post index of a vote: ASCII digits with spaces and TABs allowed at both ends, at most
// 32767 ("12" -> 12, " 007\t" -> 7); empty for anything else ("-1", "1e3", "", "40000").
// Works on the text or, for a line of ASCII alone, on its bytes.
// PostIndexValue gives the same as a number, -1 for none: the run's reading of a million votes
// calls it, and an optional of 16 bits comes back through memory, a stall on every call.
template <class Char>
std::int32_t PostIndexValue(std::basic_string_view<Char> text) {
  if (const std::size_t size = text.size(); size - 1 < 5) {
    // The usual index: one to five digits. Read without a branch on its length, as the lengths
    // of a poll's indexes follow no pattern: five places, the last repeated where it is
    // shorter, each weighted by its power of ten (0 for a repeat). Five digits can pass the
    // limit, which the value is held to at the end (digits only grow it).
    static constexpr std::uint32_t kWeights[5][5] = {{1, 0, 0, 0, 0},
                                                     {10, 1, 0, 0, 0},
                                                     {100, 10, 1, 0, 0},
                                                     {1000, 100, 10, 1, 0},
                                                     {10000, 1000, 100, 10, 1}};
    const std::uint32_t* weight = kWeights[size - 1];
    auto digit = [&](std::size_t i) {
      return static_cast<std::uint32_t>(text[i < size ? i : size - 1]) - '0';
    };
    const std::uint32_t d0 = digit(0), d1 = digit(1), d2 = digit(2), d3 = digit(3), d4 = digit(4);
    if ((d0 > 9) + (d1 > 9) + (d2 > 9) + (d3 > 9) + (d4 > 9) == 0) {
      const std::uint32_t value =
          d0 * weight[0] + d1 * weight[1] + d2 * weight[2] + d3 * weight[3] + d4 * weight[4];
      return value > 32767 ? -1 : static_cast<std::int32_t>(value);
    }
  }
  auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return -1;
  std::int32_t value = 0;
  for (Char c : text) {
    if (c < Char('0') || c > Char('9')) return -1;
    value = value * 10 + (c - Char('0'));
    if (value > 32767) return -1;
  }
  return value;
}
template <class Char>
std::optional<std::int16_t> ParsePostIndexOf(std::basic_string_view<Char> text) {
  const std::int32_t value = PostIndexValue(text);
  if (value < 0) return std::nullopt;
  return static_cast<std::int16_t>(value);
}
inline std::optional<std::int16_t> ParsePostIndex(std::u16string_view text) {
  return ParsePostIndexOf(text);
}

}  // namespace kelvora
