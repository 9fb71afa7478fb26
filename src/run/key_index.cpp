#include "run/key_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp932.h"

namespace kelvora {

namespace key_hash {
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

}  // namespace key_hash

namespace {

using key_hash::HashAndWords;
using key_hash::LoadLittle;
using key_hash::Murmur64A;
using key_hash::SameBytes;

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

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::u16string>& keys) {
  // A key not in ASCII gets a second slot for its code page 932 bytes, only where they decode
  // to the key again: a key with a character outside the code page (encoded as "?") gets none.
  std::vector<std::string> encoded(keys.size());
  std::size_t entries = keys.size();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::u16string& key = keys[i];
    if (std::all_of(key.begin(), key.end(), [](char16_t c) { return c < 0x80; })) continue;
    std::string bytes = EncodeCp932(key);
    if (DecodeCp932(bytes) != key) continue;
    encoded[i] = std::move(bytes);
    ++entries;
  }
  const unsigned bits =
      std::max(4u, static_cast<unsigned>(std::bit_width(entries * 2 - (entries == 0 ? 0 : 1))));
  slots_.resize(std::size_t{1} << bits);
  shift_ = 64 - bits;
  auto place = [&](const Slot& entry) {
    std::size_t slot = Home(entry.hash);
    while (slots_[slot].index >= 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = entry;
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::u16string& key = keys[i];
    if (Find(std::u16string_view(key)) >= 0) continue;  // an equal key came first: it is kept
    Slot entry;
    entry.hash = HashUnits(key);
    entry.start = static_cast<std::uint32_t>(units_.size());
    entry.size = static_cast<std::uint32_t>(key.size());
    entry.index = static_cast<std::int32_t>(i);
    entry.forms = kAsText;
    const bool ascii = std::all_of(key.begin(), key.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) entry.forms |= kAsBytes;  // its UTF-8 and its bytes are one: so is the hash
    units_ += key;
    for (char16_t c : key) bytes_ += static_cast<char>(c < 0x80 ? c : 0);
    HashAndWords(std::string_view(bytes_).substr(entry.start), entry.head, entry.tail);
    place(entry);
    if (!encoded[i].empty()) {
      // The bytes' slot: their units are placeholders, so that a slot's units and bytes keep
      // one start; they are never compared, the slot being no text.
      const std::string& bytes = encoded[i];
      Slot byBytes;
      byBytes.start = static_cast<std::uint32_t>(units_.size());
      byBytes.size = static_cast<std::uint32_t>(bytes.size());
      byBytes.index = static_cast<std::int32_t>(i);
      byBytes.forms = kAsBytes;
      units_.append(bytes.size(), u'\0');
      bytes_ += bytes;
      byBytes.hash = HashAndWords(bytes, byBytes.head, byBytes.tail);
      place(byBytes);
    }
  }
}

std::int32_t KeyIndex::Find(std::u16string_view key) const {
  const std::uint64_t hash = HashUnits(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
    const Slot& entry = slots_[slot];
    if (entry.index < 0) return -1;
    if (entry.hash == hash && entry.size == key.size() && (entry.forms & kAsText) != 0 &&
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
