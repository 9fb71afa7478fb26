#include "run/control_lines.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace kelvora {
namespace {

using Texts = std::vector<std::u16string>;

TEST(SplitKeys, CutsAtEverySingleSpace) {
  const std::pair<std::u16string, Texts> cases[] = {
      {u"1072915200", {u"1072915200"}},
      {u"a b c", {u"a", u"b", u"c"}},
      {u"a  b", {u"a", u"", u"b"}},
      {u" a", {u"", u"a"}},
      {u"a ", {u"a", u""}},
      {u"", {u""}},
      {u"a\tb　c", {u"a\tb　c"}},
  };
  for (const auto& [line, keys] : cases) EXPECT_EQ(SplitKeys(line), keys);
}

TEST(CharacterLine, NameStartsAtTheEighthCharacter) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"■キャラクター春野さくら　12票", u"春野さくら"},
      {u"■キャラクター　春野", u""},                // the 8th character is the space
      {u"■キャラクター秋月かえで", u"秋月かえで"},  // no space: to the end of the line
      {u"【キャラクター】秋月", u"】秋月"},         // the first seven are skipped, whatever
      {u"　キャラクター秋月　かえで", u"秋月"},     // a space before the 8th does not count
      {u"キャラクター", u""},                       // shorter than 8 characters
      {u"1234567", u""},
      {u"1234567X", u"X"},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(CharacterName(line), name);
  EXPECT_TRUE(IsCharacterLine(u"xxキャラクターyy, zz, "));
  EXPECT_FALSE(IsCharacterLine(u"キャラクタ"));
  EXPECT_FALSE(IsCharacterLine(u"ｷｬﾗｸﾀｰ"));
}

TEST(VoteLine, EveryPieceBeforeTheLastSeparatorIsAVote) {
  const std::pair<std::u16string, Texts> cases[] = {
      {u"1-2, 1-3, ", {u"1-2", u"1-3"}},        {u"1-2, 1-3", {u"1-2"}},
      {u"1-2, , 1-3, ", {u"1-2", u"", u"1-3"}}, {u", ", {u""}},
      {u" 1-2 , 1-3,, ", {u" 1-2 ", u"1-3,"}},  {u"1-2,1-3", {}},
  };
  for (const auto& [line, votes] : cases) {
    Texts seen;
    EXPECT_TRUE(ForEachVote(std::u16string_view(line), [&](std::u16string_view vote) {
      seen.emplace_back(vote);
      return true;
    }));
    EXPECT_EQ(seen, votes);
    EXPECT_EQ(IsVoteLine(line), !votes.empty());
    EXPECT_EQ(IsVoteLine(EncodeCp932(line)), !votes.empty());
  }
}

TEST(VoteLine, VisitingStopsWhenAsked) {
  int seen = 0;
  EXPECT_FALSE(ForEachVote(std::u16string_view(u"a, b, c, "),
                           [&](std::u16string_view) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
}

TEST(SplitVote, KeyBeforeTheFirstHyphen) {
  auto parts = SplitVote(u"1072915200-12-3");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->key, u"1072915200");
  EXPECT_EQ(parts->index, u"12-3");
  EXPECT_EQ(SplitVote(u"-5")->key, u"");
  EXPECT_FALSE(SplitVote(u"1072915200"));
  EXPECT_FALSE(SplitVote(u"1072915200ー5"));  // a long-vowel mark is no hyphen
}

TEST(ParsePostIndex, AcceptsDigitsUpToTheSigned16BitLimit) {
  const std::pair<std::u16string, std::optional<std::int16_t>> cases[] = {
      {u"0", 0},
      {u"12", 12},
      {u" 12\t", 12},
      {u"007", 7},
      {u"32767", 32767},
      {u"000000000000032767", 32767},
      {u"32768", {}},
      {u"99999999999", {}},
      {u"-1", {}},
      {u"+1", {}},
      {u"", {}},
      {u"  ", {}},
      {u"1 2", {}},
      {u"1e3", {}},
      {u"１２", {}},
      {u"12a", {}},
      {u"0x10", {}},
      {u"1.0", {}},
      {u"9999", 9999},
      {u"0000", 0},
      {u"/", {}},
      {u":", {}},
      {u"1/", {}},
      {u"99:", {}},
      {u" 1", 1},
      {u"1 ", 1},
      {u"\x81\x31", {}},
      {u"1\xff", {}},
      // Five digits, the most a post index of a poll has, on both sides of the limit.
      {u"29999", 29999},
      {u"00000", 0},
      {u"99999", {}},
      {u"40000", {}},
      {u"3276:", {}},
      {u"/2767", {}},
      {u"1234 ", 1234},
      {u" 1234", 1234},
      {u"1234a", {}},
      {u"0032767", 32767},
  };
  for (const auto& [text, index] : cases) {
    EXPECT_EQ(ParsePostIndex(text), index) << std::string(text.begin(), text.end());
    // The same from the bytes of a line of ASCII alone (and of high bytes, which are no digits).
    const std::string bytes(text.begin(), text.end());
    EXPECT_EQ(ParsePostIndexOf(std::string_view(bytes)), index) << bytes;
  }
}

}  // namespace
}  // namespace kelvora
