#pragma once

// The thread keys of the key line, looked up by the key of a vote: gives the index of the first
// key equal to it (unit by unit), so that of two equal keys the first one's log is always used.
//   keys {"100", "200", "100"}:  Find("200") -> 1   Find("100") -> 0   Find("300") -> -1
// A key can be looked up as text or, taken from a line of ASCII alone, as its bytes. A lookup
// allocates nothing: a poll looks a key up for every vote.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class KeyIndex {
 public:
  explicit KeyIndex(const std::vector<std::u16string>& keys);

  std::int32_t Find(std::u16string_view key) const;
  std::int32_t Find(std::string_view asciiKey) const;

  // The most slots any key's lookup looks at: 1 when no two keys share a slot's run. Thread keys
  // are alike (creation times, differing in their last digits), and a hash that leaves bytes out
  // puts them all on one run, which every vote then walks.
  std::size_t LongestProbe() const;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    // An ASCII key's first eight bytes and its last eight (they overlap for fewer than sixteen;
    // fewer than eight are all in `head`): the whole key up to sixteen bytes, compared here
    // rather than in bytes_.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint32_t start = 0;  // of the key's units in units_ (and bytes in bytes_)
    std::uint32_t size = 0;   // in units
    std::int32_t index = -1;  // -1: an empty slot
    bool ascii = false;       // whether bytes_ holds the key's bytes
  };

  // The hash's top bits, which its last multiply mixes from all of them.
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }

  unsigned shift_ = 0;       // 64 less the bits of a slot's number
  std::vector<Slot> slots_;  // open addressing, linear probing, at most half full
  std::u16string units_;     // every kept key's units, one after another
  std::string bytes_;        // the same, byte per unit, for the ASCII keys
};

}  // namespace kelvora
