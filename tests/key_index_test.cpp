#include "run/key_index.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace kelvora {
namespace {

TEST(KeyIndex, FindsTheFirstEqualKeyAsTextOrBytes) {
  // Keys of the lengths where the two words that stand for a key meet, overlap or stop covering
  // it, and keys that differ in one unit only.
  const std::vector<std::u16string> keys = {u"100",
                                            u"200",
                                            u"100",
                                            u"",
                                            u"abcdefgh",
                                            u"abcdefgi",
                                            u"abcdefghi",
                                            u"0123456789abcdef",
                                            u"0123456789abcdeF",
                                            u"0123456789abcdef0123",
                                            u"0123456789abXdef0123",
                                            u"スレ1",
                                            u"スレ2",
                                            u"スレ1"};
  const KeyIndex index(keys);
  const std::pair<std::u16string, std::int32_t> cases[] = {{u"100", 0},
                                                           {u"200", 1},
                                                           {u"", 3},
                                                           {u"abcdefgh", 4},
                                                           {u"abcdefgi", 5},
                                                           {u"abcdefghi", 6},
                                                           {u"0123456789abcdef", 7},
                                                           {u"0123456789abcdeF", 8},
                                                           {u"0123456789abcdef0123", 9},
                                                           {u"0123456789abXdef0123", 10},
                                                           {u"スレ1", 11},
                                                           {u"スレ2", 12},
                                                           {u"10", -1},
                                                           {u"1000", -1},
                                                           {u"abcdefg", -1},
                                                           {u"0123456789abYdef0123", -1},
                                                           {u"スレ3", -1},
                                                           {u" 100", -1}};
  for (const auto& [key, found] : cases) {
    EXPECT_EQ(index.Find(std::u16string_view(key)), found) << std::string(key.begin(), key.end());
    const std::string bytes = EncodeCp932(key);
    EXPECT_EQ(index.Find(std::string_view(bytes)), found) << bytes;
  }
}

// A key not in ASCII is found by its code page 932 bytes only where they decode to it: other
// bytes of the same text are not found, to be looked up as text.
TEST(KeyIndex, FindsKeysNotInAsciiByTheirBytesAlone) {
  const std::vector<std::u16string> keys = {u"≒", u"\uFFFD1", u"?1", u"スレ", u"スレ"};
  const KeyIndex index(keys);
  const std::pair<std::string, std::int32_t> cases[] = {
      {"\x81\xE0", 0},   // the bytes "≒" is encoded as
      {"\x87\x90", -1},  // the other pair for "≒"
      {"?1", 2},         // the bytes of "\uFFFD1" would be these: they are the other key's
      {"\x82"
       "1",
       -1},  // a byte of no character, decoding to the key
      {"\x83\x58\x83\x8C", 3},
      {"\x83\x58", -1},
  };
  for (const auto& [bytes, found] : cases)
    EXPECT_EQ(index.Find(std::string_view(bytes)), found) << bytes;
}

TEST(KeyIndex, ManyKeys) {
  std::vector<std::u16string> keys;
  for (int i = 0; i < 5000; ++i) {
    const std::string key = std::to_string(1073000000 + i * 3600);
    keys.emplace_back(key.begin(), key.end());
  }
  const KeyIndex index(keys);
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(index.Find(std::string_view(std::to_string(1073000000 + i * 3600))), i);
  }
  EXPECT_EQ(index.Find(std::string_view("1073000001")), -1);
}

std::u16string Units(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Sets of keys a poll can have, or that defeat a hash which leaves some bytes out: every key is
// found, and none has a long run of slots to walk.
TEST(KeyIndex, AlikeKeysGetShortProbes) {
  std::uint64_t state = 88172645463325252ULL;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<std::pair<const char*, std::vector<std::u16string>>> sets(7);
  sets[0].first = "consecutive creation times";
  for (int i = 0; i < 200; ++i) sets[0].second.push_back(Units(std::to_string(1070000000 + i)));
  sets[1].first = "5,000 consecutive numbers";
  for (int i = 0; i < 5000; ++i) sets[1].second.push_back(Units(std::to_string(1000000000 + i)));
  sets[2].first = "random lengths, some not ASCII";
  for (int i = 0; i < 2000; ++i) {
    std::u16string key;
    const std::size_t length = 1 + next() % 20;
    while (key.size() < length) {
      key += next() % 8 == 0 ? static_cast<char16_t>(u'ぁ' + next() % 80)
                             : static_cast<char16_t>(u'0' + next() % 75);
    }
    sets[2].second.push_back(key);
  }
  sets[3].first = "long keys differing only in their middle";
  for (int i = 0; i < 1000; ++i) {
    sets[3].second.push_back(Units("abcdefghij" + std::to_string(100000 + i) + "klmnopqrst"));
  }
  sets[4].first = "one character repeated";
  for (int i = 1; i <= 1000; ++i) sets[4].second.push_back(std::u16string(i, u'7'));
  sets[5].first = "differing only in a high bit";
  for (int i = 0; i < 256; ++i) {
    sets[5].second.push_back(std::u16string{u'x', static_cast<char16_t>(0x3000 + (i << 4)), u'y'});
  }
  sets[6].first = "one step apart every 2^k";
  for (int k = 0; k < 30; ++k) {
    for (int i = 0; i < 30; ++i) {
      sets[6].second.push_back(
          Units(std::to_string(1073000000LL + (static_cast<long long>(i) << k))));
    }
  }
  for (auto& [name, keys] : sets) {
    const KeyIndex index(keys);
    EXPECT_LE(index.LongestProbe(), 16u) << name;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::int32_t found = index.Find(std::u16string_view(keys[i]));
      ASSERT_GE(found, 0) << name;
      EXPECT_EQ(keys[static_cast<std::size_t>(found)], keys[i]) << name;
      EXPECT_LE(static_cast<std::size_t>(found), i) << name;
    }
  }
}

}  // namespace
}  // namespace kelvora
