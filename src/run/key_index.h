#pragma once

// The thread keys of the key line, looked up by the key of a vote: gives the index of the first
// key equal to it (unit by unit), so that of two equal keys the first one's log is always used.
//   keys {"100", "200", "100"}:  Find("200") -> 1   Find("100") -> 0   Find("300") -> -1
// A key can be looked up as text or, taken from a line of ASCII alone, as its bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class KeyIndex {
 public:
  explicit KeyIndex(const std::vector<std::u16string>& keys);

  std::int32_t Find(std::u16string_view key) const { return FindOf(key); }
  std::int32_t Find(std::string_view asciiKey) const { return FindOf(asciiKey); }

 private:
  template <class Char>
  std::int32_t FindOf(std::basic_string_view<Char> key) const;

  std::vector<std::u16string> keys_;  // the distinct keys, each with its first index
  std::vector<std::int32_t> firstIndex_;
  std::vector<std::int32_t> slots_;  // open addressing: an index into keys_, or -1
  std::size_t mask_ = 0;
};

}  // namespace kelvora
