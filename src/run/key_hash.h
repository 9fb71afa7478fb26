#pragma once

// The hash of the thread keys' index (MurmurHash64A) and the words a key's slot holds, inline:
// a poll looks a key up for every vote, and a call costs a third of a lookup.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__GNUC__)
#define KELVORA_KEY_INLINE [[gnu::always_inline]] inline
#else
#define KELVORA_KEY_INLINE inline
#endif

namespace kelvora::key_hash {

// MurmurHash64A (Austin Appleby's, of the public domain), eight bytes a step: every byte of a
// key goes into the hash, so keys that differ in any one byte (consecutive numbers differ in
// their last ones) get unrelated hashes, and its last steps mix every bit into the low ones.
inline constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;
inline constexpr int kShift = 47;
inline constexpr std::uint64_t kSeed = 0x9e3779b97f4a7c15ULL;

class Murmur64A {
 public:
  explicit Murmur64A(std::size_t size) : hash_(kSeed ^ (size * kMultiplier)) {}
  void Block(std::uint64_t k) {
    k *= kMultiplier;
    k ^= k >> kShift;
    k *= kMultiplier;
    hash_ ^= k;
    hash_ *= kMultiplier;
  }
  // The last 1 to 7 bytes, the first of them in the lowest byte of `tail`, or none.
  std::uint64_t Finish(std::uint64_t tail, std::size_t tailSize) {
    if (tailSize > 0) {
      hash_ ^= tail;
      hash_ *= kMultiplier;
    }
    hash_ ^= hash_ >> kShift;
    hash_ *= kMultiplier;
    hash_ ^= hash_ >> kShift;
    return hash_;
  }

 private:
  std::uint64_t hash_;
};

// `size` bytes (at most eight) as a word, the first in its lowest byte.
KELVORA_KEY_INLINE std::uint64_t LoadLittle(const char* bytes, std::size_t size) {
  std::uint64_t word = 0;
  if (size == 8 && std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, 8);  // a fixed size: one load, no call
    return word;
  }
  for (std::size_t k = 0; k < size; ++k) {
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
  }
  return word;
}

// Every byte of a key of any length.
std::uint64_t HashBytes(std::string_view bytes);

// The hash of a key's bytes with its first and last eight bytes, as the slots hold them, from
// the same loads: most keys are eight to sixteen bytes, two loads in all.
KELVORA_KEY_INLINE std::uint64_t HashAndWords(std::string_view key, std::uint64_t& head,
                                              std::uint64_t& tail) {
  const std::size_t size = key.size();
  if (size < 8) {
    head = LoadLittle(key.data(), size);
    tail = 0;
    return Murmur64A(size).Finish(head, size);
  }
  head = LoadLittle(key.data(), 8);
  tail = LoadLittle(key.data() + size - 8, 8);
  if (size > 16) return HashBytes(key);
  Murmur64A hash(size);
  hash.Block(head);
  if (size == 16) hash.Block(tail);
  const std::size_t rest = size & 7;
  return hash.Finish(rest == 0 ? 0 : tail >> (8 * (8 - rest)), rest);
}

// Whether `size` bytes at `a` and at `b` are the same, inline: a call to memcmp costs more
// than comparing a key of ten bytes.
KELVORA_KEY_INLINE bool SameBytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8) {
    std::uint64_t x = 0, y = 0;
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      std::memcpy(&x, a + at, 8);
      std::memcpy(&y, b + at, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + size - 8, 8);  // the last eight, which may overlap the ones before
    std::memcpy(&y, b + size - 8, 8);
    return x == y;
  }
  for (std::size_t at = 0; at < size; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

}  // namespace kelvora::key_hash
