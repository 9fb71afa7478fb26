#pragma once

// The thread keys of the key line, looked up by the key of a vote: gives the index of the first
// key equal to it (unit by unit), so that of two equal keys the first one's log is always used.
//   keys {"100", "200", "100"}:  Find("200") -> 1   Find("100") -> 0   Find("300") -> -1
// A key can be looked up as text or as its code page 932 bytes. A lookup allocates nothing: a
// poll looks a key up for every vote.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/key_hash.h"

namespace kelvora {

class KeyIndex {
 public:
  explicit KeyIndex(const std::vector<std::u16string>& keys);

  std::int32_t Find(std::u16string_view key) const;
  // The key these bytes stand for: an ASCII key, or one not in ASCII whose code page 932 bytes
  // they are. Bytes that are not ASCII and find none may still decode to a key (a character
  // that two byte pairs stand for, a byte of no character): look their text up to be sure.
  KELVORA_KEY_INLINE std::int32_t Find(std::string_view bytes) const {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    const std::uint64_t hash = key_hash::HashAndWords(bytes, head, tail);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
      const Slot& entry = slots_[slot];
      if (entry.index < 0) return -1;
      if (entry.hash == hash && entry.size == bytes.size() && (entry.forms & kAsBytes) != 0 &&
          entry.head == head && entry.tail == tail &&
          (bytes.size() <= 16 ||
           key_hash::SameBytes(bytes_.data() + entry.start, bytes.data(), bytes.size()))) {
        return entry.index;
      }
    }
  }

  // The most slots any key's lookup looks at: 1 when no two keys share a slot's run. Thread keys
  // are alike (creation times, differing in their last digits), and a hash that leaves bytes out
  // puts them all on one run, which every vote then walks.
  std::size_t LongestProbe() const;

 private:
  static constexpr std::uint8_t kAsText = 1;   // the slot's key is looked up as text
  static constexpr std::uint8_t kAsBytes = 2;  // and as the bytes in bytes_
  struct Slot {
    std::uint64_t hash = 0;
    // The key's first eight bytes and its last eight (they overlap for fewer than sixteen;
    // fewer than eight are all in `head`): the whole key up to sixteen bytes, compared here
    // rather than in bytes_.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint32_t start = 0;  // of the key's units in units_ (and bytes in bytes_)
    std::uint32_t size = 0;   // in units, or bytes for a slot of bytes alone
    std::int32_t index = -1;  // -1: an empty slot
    std::uint8_t forms = 0;   // kAsText, kAsBytes
  };

  // The hash's top bits, which its last multiply mixes from all of them.
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }

  unsigned shift_ = 0;       // 64 less the bits of a slot's number
  std::vector<Slot> slots_;  // open addressing, linear probing, at most half full
  std::u16string units_;     // every slot's units, one after another
  std::string bytes_;        // the same, byte per unit, for the slots of bytes
};

}  // namespace kelvora
