#include "run/key_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvora {
namespace {

// FNV-1a, 64 bits: every byte of a key goes into the hash, so keys that differ in any one byte
// (consecutive numbers differ in their last ones) get unrelated hashes.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t byte) {
  return (hash ^ byte) * kFnvPrime;
}

std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = kFnvOffset;
  const char* p = bytes.data();
  std::size_t size = bytes.size();
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes a load, each still mixed in on its own and in order: a key is about ten bytes,
    // and a poll hashes one for every vote.
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, 8);
      hash = Mix(hash, word & 0xFF);
      hash = Mix(hash, (word >> 8) & 0xFF);
      hash = Mix(hash, (word >> 16) & 0xFF);
      hash = Mix(hash, (word >> 24) & 0xFF);
      hash = Mix(hash, (word >> 32) & 0xFF);
      hash = Mix(hash, (word >> 40) & 0xFF);
      hash = Mix(hash, (word >> 48) & 0xFF);
      hash = Mix(hash, word >> 56);
    }
  }
  for (; size > 0; ++p, --size) hash = Mix(hash, static_cast<unsigned char>(*p));
  return hash;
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

// The same over the key's UTF-8 bytes (a lone surrogate as its three bytes), made as they are
// hashed: an ASCII key hashes alike as text and as bytes.
std::uint64_t HashUnits(std::u16string_view units) {
  std::uint64_t hash = kFnvOffset;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t c = units[i];
    if (c < 0x80) {
      hash = Mix(hash, c);
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
      hash = Mix(hash, 0xF0 | (c >> 18));
      hash = Mix(hash, 0x80 | ((c >> 12) & 0x3F));
    } else if (c >= 0x800) {
      hash = Mix(hash, 0xE0 | (c >> 12));
    } else {
      hash = Mix(hash, 0xC0 | (c >> 6));
      hash = Mix(hash, 0x80 | (c & 0x3F));
      continue;
    }
    hash = Mix(hash, 0x80 | ((c >> 6) & 0x3F));
    hash = Mix(hash, 0x80 | (c & 0x3F));
  }
  return hash;
}

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::u16string>& keys) {
  const unsigned bits =
      std::max(4u, static_cast<unsigned>(std::bit_width(keys.size() * 2 - (keys.empty() ? 0 : 1))));
  slots_.resize(std::size_t{1} << bits);
  bits_ = bits;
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
    std::size_t slot = Home(entry.hash);
    while (slots_[slot].index >= 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

std::int32_t KeyIndex::Find(std::string_view key) const {
  const std::uint64_t hash = HashBytes(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
    const Slot& entry = slots_[slot];
    if (entry.index < 0) return -1;
    if (entry.hash == hash && entry.size == key.size() && entry.ascii &&
        SameBytes(bytes_.data() + entry.start, key.data(), key.size())) {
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
