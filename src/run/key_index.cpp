#include "run/key_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvora {
namespace {

// MurmurHash64A (Austin Appleby's, of the public domain), eight bytes a step: every byte of a
// key goes into the hash, so keys that differ in any one byte (consecutive numbers differ in
// their last ones) get unrelated hashes, and its last steps mix every bit into the low ones.
constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;
constexpr int kShift = 47;
constexpr std::uint64_t kSeed = 0x9e3779b97f4a7c15ULL;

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
std::uint64_t LoadLittle(const char* bytes, std::size_t size) {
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

std::uint64_t HashBytes(std::string_view bytes) {
  Murmur64A hash(bytes.size());
  const char* p = bytes.data();
  std::size_t rest = bytes.size();
  for (; rest >= 8; p += 8, rest -= 8) hash.Block(LoadLittle(p, 8));
  if (rest > 0 && bytes.size() >= 8) {
    // The last eight bytes in one load, shifted down to the ones not yet taken.
    return hash.Finish(LoadLittle(p + rest - 8, 8) >> (8 * (8 - rest)), rest);
  }
  return hash.Finish(LoadLittle(p, rest), rest);
}

// Calls byte(b) with each byte of the units' UTF-8 (a lone surrogate as its three bytes).
template <class Visit>
void ForEachUtf8Byte(std::u16string_view units, Visit byte) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t c = units[i];
    if (c < 0x80) {
      byte(c);
    } else if (c < 0x800) {
      byte(0xC0 | (c >> 6));
      byte(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
               units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
      byte(0xF0 | (c >> 18));
      byte(0x80 | ((c >> 12) & 0x3F));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    } else {
      byte(0xE0 | (c >> 12));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    }
  }
}

// The same hash over the key's UTF-8 bytes, made as they are hashed: an ASCII key hashes alike
// as text and as bytes.
std::uint64_t HashUnits(std::u16string_view units) {
  std::size_t size = 0;
  ForEachUtf8Byte(units, [&](std::uint32_t) { ++size; });
  Murmur64A hash(size);
  std::uint64_t word = 0;
  std::size_t filled = 0;
  ForEachUtf8Byte(units, [&](std::uint32_t b) {
    word |= static_cast<std::uint64_t>(b) << (8 * filled);
    if (++filled == 8) {
      hash.Block(word);
      word = 0;
      filled = 0;
    }
  });
  return hash.Finish(word, filled);
}

// The hash of an ASCII key with its first and last eight bytes, as the slots hold them, from
// the same loads: most keys are eight to sixteen bytes, two loads in all.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline std::uint64_t
HashAndWords(std::string_view key, std::uint64_t& head, std::uint64_t& tail) {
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
bool SameBytes(const char* a, const char* b, std::size_t size) {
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

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::u16string>& keys) {
  const unsigned bits =
      std::max(4u, static_cast<unsigned>(std::bit_width(keys.size() * 2 - (keys.empty() ? 0 : 1))));
  slots_.resize(std::size_t{1} << bits);
  shift_ = 64 - bits;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::u16string& key = keys[i];
    if (Find(std::u16string_view(key)) >= 0) continue;  // an equal key came first: it is kept
    Slot entry;
    entry.hash = HashUnits(key);
    entry.start = static_cast<std::uint32_t>(units_.size());
    entry.size = static_cast<std::uint32_t>(key.size());
    entry.index = static_cast<std::int32_t>(i);
    entry.ascii = std::all_of(key.begin(), key.end(), [](char16_t c) { return c < 0x80; });
    units_ += key;
    for (char16_t c : key) bytes_ += static_cast<char>(c < 0x80 ? c : 0);
    HashAndWords(std::string_view(bytes_).substr(entry.start), entry.head, entry.tail);
    std::size_t slot = Home(entry.hash);
    while (slots_[slot].index >= 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

std::int32_t KeyIndex::Find(std::string_view key) const {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  const std::uint64_t hash = HashAndWords(key, head, tail);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
    const Slot& entry = slots_[slot];
    if (entry.index < 0) return -1;
    if (entry.hash == hash && entry.size == key.size() && entry.ascii && entry.head == head &&
        entry.tail == tail &&
        (key.size() <= 16 || SameBytes(bytes_.data() + entry.start, key.data(), key.size()))) {
      return entry.index;
    }
  }
}

std::int32_t KeyIndex::Find(std::u16string_view key) const {
  const std::uint64_t hash = HashUnits(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
    const Slot& entry = slots_[slot];
    if (entry.index < 0) return -1;
    if (entry.hash == hash && entry.size == key.size() &&
        std::u16string_view(units_).substr(entry.start, entry.size) == key) {
      return entry.index;
    }
  }
}

std::size_t KeyIndex::LongestProbe() const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t longest = 0;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    if (slots_[slot].index < 0) continue;
    longest = std::max(longest, ((slot - Home(slots_[slot].hash)) & mask) + 1);
  }
  return longest;
}

}  // namespace kelvora
