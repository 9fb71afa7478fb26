#include "run/key_index.h"

#include <gtest/gtest.h>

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
    const bool ascii = std::all_of(key.begin(), key.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
      const std::string bytes(key.begin(), key.end());
      EXPECT_EQ(index.Find(std::string_view(bytes)), found) << bytes;
    }
  }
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

}  // namespace
}  // namespace kelvora
