#pragma once

// The thread keys of the key line, looked up by the key of a vote: gives the index of the first
// key equal to it (unit by unit), so that of two equal keys the first one's log is always used.
//   keys {"100", "200", "100"}:  Find("200") -> 1   Find("100") -> 0   Find("300") -> -1
// A key can be looked up as text or, taken from a line of ASCII alone, as its bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvora {

class KeyIndex {
 public:
  explicit KeyIndex(const std::vector<std::u16string>& keys);

  std::int32_t Find(std::u16string_view key) const;
  std::int32_t Find(std::string_view asciiKey) const;

 private:
  // An ASCII key as two words of its bytes: the first eight, and the last eight (they overlap
  // for a key of fewer than sixteen bytes; a longer key is compared in full as well). Small, so
  // that the table of a poll's few hundred keys stays in the nearest cache.
  struct Entry {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::size_t size = 0;
    std::int32_t index = -1;  // -1: an empty slot
  };

  std::vector<Entry> slots_;            // open addressing over the ASCII keys
  std::vector<std::string> longBytes_;  // per slot, the bytes of a key longer than sixteen
  std::size_t mask_ = 0;
  std::unordered_map<std::u16string, std::int32_t> others_;  // keys that are not ASCII
};

}  // namespace kelvora
