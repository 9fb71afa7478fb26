#include "run/key_index.h"

#include <algorithm>

namespace kelvora {
namespace {

// The hash of a key from its units, so that a key's text and its ASCII bytes hash alike. Keys
// are short (a thread's number, about ten digits) and a poll looks one up for every vote.
template <class Char>
std::uint64_t Hash(std::basic_string_view<Char> key) {
  std::uint64_t hash = key.size();
  for (Char unit : key) hash = hash * 31 + static_cast<std::uint16_t>(unit);
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ULL;
  return hash ^ (hash >> 32);
}

template <class Char>
bool Equal(std::u16string_view text, std::basic_string_view<Char> key) {
  return text.size() == key.size() &&
         std::equal(key.begin(), key.end(), text.begin(), [](Char a, char16_t b) {
           return static_cast<std::uint16_t>(a) == static_cast<std::uint16_t>(b);
         });
}

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::u16string>& keys) {
  std::size_t size = 16;
  while (size < keys.size() * 2) size *= 2;
  slots_.assign(size, -1);
  mask_ = size - 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::u16string_view key = keys[i];
    std::size_t slot = Hash(key) & mask_;
    while (slots_[slot] >= 0 && keys_[slots_[slot]] != key) slot = (slot + 1) & mask_;
    if (slots_[slot] >= 0) continue;  // an equal key came first
    slots_[slot] = static_cast<std::int32_t>(keys_.size());
    keys_.emplace_back(key);
    firstIndex_.push_back(static_cast<std::int32_t>(i));
  }
}

template <class Char>
std::int32_t KeyIndex::FindOf(std::basic_string_view<Char> key) const {
  for (std::size_t slot = Hash(key) & mask_;; slot = (slot + 1) & mask_) {
    const std::int32_t entry = slots_[slot];
    if (entry < 0) return -1;
    if (Equal(keys_[entry], key)) return firstIndex_[entry];
  }
}

template std::int32_t KeyIndex::FindOf(std::u16string_view) const;
template std::int32_t KeyIndex::FindOf(std::string_view) const;

}  // namespace kelvora
