#include "run/key_index.h"

#include <algorithm>
#include <cstring>

namespace kelvora {
namespace {

std::uint64_t Load(const char* bytes, std::size_t size) {
  std::uint64_t word = 0;
  if (size >= 8) {
    std::memcpy(&word, bytes, 8);  // a fixed size: one load, no call
    return word;
  }
  for (std::size_t k = 0; k < size; ++k) {
    word |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[k])) << (8 * k);
  }
  return word;
}

// Keys are short (a thread's number, about ten digits) and a poll looks one up for every vote:
// two loads make their words, one multiply mixes them.
void Words(std::string_view key, std::uint64_t& head, std::uint64_t& tail) {
  head = Load(key.data(), key.size());
  tail = key.size() > 8 ? Load(key.data() + key.size() - 8, 8) : 0;
}

std::uint64_t Hash(std::uint64_t head, std::uint64_t tail, std::size_t size) {
  std::uint64_t hash = (head ^ (tail * 0x9e3779b97f4a7c15ULL) ^ size) * 0xbf58476d1ce4e5b9ULL;
  return hash ^ (hash >> 29);
}

bool IsAscii(std::u16string_view key) {
  return std::all_of(key.begin(), key.end(), [](char16_t c) { return c < 0x80; });
}

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::u16string>& keys) {
  std::size_t size = 16;
  while (size < keys.size() * 2) size *= 2;
  slots_.resize(size);
  longBytes_.resize(size);
  mask_ = size - 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::u16string& key = keys[i];
    if (!IsAscii(key)) {
      others_.emplace(key, static_cast<std::int32_t>(i));  // an equal key came first: kept
      continue;
    }
    if (Find(key) >= 0) continue;
    const std::string bytes(key.begin(), key.end());
    Entry entry;
    Words(bytes, entry.head, entry.tail);
    entry.size = bytes.size();
    entry.index = static_cast<std::int32_t>(i);
    std::size_t slot = Hash(entry.head, entry.tail, entry.size) & mask_;
    while (slots_[slot].index >= 0) slot = (slot + 1) & mask_;
    slots_[slot] = entry;
    if (bytes.size() > 16) longBytes_[slot] = bytes;
  }
}

std::int32_t KeyIndex::Find(std::string_view key) const {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  Words(key, head, tail);
  for (std::size_t slot = Hash(head, tail, key.size()) & mask_;; slot = (slot + 1) & mask_) {
    const Entry& entry = slots_[slot];
    if (entry.index < 0) return -1;
    if (entry.head == head && entry.tail == tail && entry.size == key.size() &&
        (key.size() <= 16 || longBytes_[slot] == key)) {
      return entry.index;
    }
  }
}

std::int32_t KeyIndex::Find(std::u16string_view key) const {
  if (!IsAscii(key)) {
    auto found = others_.find(std::u16string(key));
    return found == others_.end() ? -1 : found->second;
  }
  return Find(std::string_view(std::string(key.begin(), key.end())));
}

}  // namespace kelvora
