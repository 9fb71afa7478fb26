/*
 * Checks how CChara turns times in seconds into 24 cumulative hourly tallies, what its readers
 * answer out of range, and what survives Init and ReleaseVotes. Times go in through AddTime,
 * Translate1 computes the tallies, and ReadTV reads them, so the tests keep to that order. A
 * second group covers the decimal text helpers.
 */
#include "chara/cchara.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/decimal_text.h"

namespace kelvora {
namespace {

std::array<int, 24> Tallies(const std::vector<std::int32_t>& times) {
  CChara chara;
  chara.Init();
  for (std::int32_t t : times) chara.AddTime(t);
  chara.Translate1();
  std::array<int, 24> tv{};
  for (int h = 0; h < 24; ++h) tv[h] = chara.ReadTV(static_cast<std::int16_t>(h));
  return tv;
}

// The first hour a single time counts in (24: none).
int FirstHour(std::int32_t time) {
  // With a single time each tally is 0 or 1, so the first 1 marks the hour. The inner loop also
  // checks that the tally stays 1 through hour 23.
  std::array<int, 24> tv = Tallies({time});
  for (int h = 0; h < 24; ++h) {
    if (tv[h] == 1) {
      for (int later = h; later < 24; ++later) EXPECT_EQ(tv[later], 1) << time;
      return h;
    }
  }
  return 24;
}

struct HourCase {
  const char* name;
  std::int32_t time;
  int firstHour;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const HourCase& c, std::ostream* os) {
  *os << c.name;
}

class FirstHourTest : public ::testing::TestWithParam<HourCase> {};

TEST_P(FirstHourTest, CountsFromTheHourPlusOneMinute) {
  EXPECT_EQ(FirstHour(GetParam().time), GetParam().firstHour);
}

// Hour h counts times below h * 3600 + 60, and the cases sit on both sides of that limit: 3659 is
// below 3660 and counts from hour 1, 3660 from hour 2. From 82860 on no hour counts the time;
// negative values count from hour 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstHourTest,
    ::testing::Values(HourCase{"Midnight", 0, 0}, HourCase{"FiftyNineSeconds", 59, 0},
                      HourCase{"OneMinute", 60, 1}, HourCase{"OneOhZeroFiftyNine", 3659, 1},
                      HourCase{"OneOhOne", 3660, 2},
                      HourCase{"TwentyThreeOhZeroFiftyNine", 82859, 23},
                      HourCase{"TwentyThreeOhOne", 82860, 24}, HourCase{"LastSecond", 86399, 24},
                      HourCase{"NextDay", 200000, 24}, HourCase{"NoTime", -1, 0},
                      HourCase{"NoSuchPost", -2, 0}, HourCase{"Smallest", -2147483647 - 1, 0},
                      HourCase{"Largest", 2147483647, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CChara, TalliesAreCumulativeAndRecomputedFromScratch) {
  CChara chara;
  chara.Init();
  for (std::int32_t t : {-1, 30, 3600, 3700, 7259, 50000, 90000}) chara.AddTime(t);
  chara.Translate1();
  // The second pass must not add to the first: tallies start from zero on each call.
  chara.Translate1();
  // -1 and 30 fall under 60, 3600 under 3660, 3700 and 7259 under 7260, which gives 2, 3, 5. 50000
  // joins at hour 14 (limit 50460) and 90000 at none, though TimeNum still counts it.
  std::array<int, 24> expected{2, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                               5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
  for (int h = 0; h < 24; ++h) EXPECT_EQ(chara.ReadTV(h), expected[h]) << h;
  EXPECT_EQ(chara.TimeNum, u"7");
}

TEST(CChara, NoTimesGiveZeroTallies) {
  std::array<int, 24> zero{};
  EXPECT_EQ(Tallies({}), zero);
}

TEST(CChara, ReadersAnswerSentinelsOutsideTheirRange) {
  CChara chara;
  chara.Init();
  EXPECT_EQ(chara.VoteNum, u"0");
  EXPECT_EQ(chara.ReadVote(0), u"");
  EXPECT_EQ(chara.ReadVote(1), u"");
  chara.AddVote(u"1-2");
  chara.AddVote(u"1-3");
  EXPECT_EQ(chara.VoteNum, u"2");
  EXPECT_EQ(chara.ReadVote(1), u"1-3");
  EXPECT_EQ(chara.ReadVote(2), u"");
  EXPECT_EQ(chara.ReadVote(-1), u"");
  EXPECT_EQ(chara.ReadTime(0), -2);
  chara.AddTime(5);
  EXPECT_EQ(chara.ReadTime(0), 5);
  EXPECT_EQ(chara.ReadTime(-1), -2);
  EXPECT_EQ(chara.ReadTV(24), -2);
  EXPECT_EQ(chara.ReadTV(-1), -2);
  // Hour 23 is in range but still 0 although a time was added, because Translate1 has not run.
  EXPECT_EQ(chara.ReadTV(23), 0);
}

TEST(CChara, ReleasedVotesReadAsEmptyAndTimesStay) {
  CChara chara;
  chara.Init();
  chara.AddVote(u"1-2");
  chara.AddTime(4000);
  chara.ReleaseVotes();
  EXPECT_EQ(chara.ReadVote(0), u"");
  // The count outlives the texts, so VoteNum alone does not tell whether ReadVote has anything to
  // give.
  EXPECT_EQ(chara.VoteNum, u"1");
  chara.Translate1();
  EXPECT_EQ(chara.ReadTV(2), 1);
}

TEST(CChara, InitForgetsVotesButKeepsTimes) {
  CChara chara;
  chara.Init();
  chara.AddVote(u"1-2");
  chara.AddTime(10);
  chara.Init();
  EXPECT_EQ(chara.ReadVote(0), u"");
  EXPECT_EQ(chara.TimeNum, u"0");
  chara.AddTime(4000);  // overwrites the first time; nothing of the old one counts
  chara.Translate1();
  // The old 10 would have counted here; 4000 lies between 3660 and 7260, so it starts at hour 2.
  EXPECT_EQ(chara.ReadTV(1), 0);
  EXPECT_EQ(chara.ReadTV(2), 1);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

TEST(DecimalText, CountsUpInPlace) {
  const struct {
    std::u16string before;
    std::int64_t value;
    std::u16string after;
  } cases[] = {{u"0", 0, u"1"}, {u"9", 9, u"10"},           {u"199", 199, u"200"},
               {u"", 0, u"1"},  {u"-3", -3, u"-2"},         {u"007", 7, u"8"},
               {u"x", 0, u"1"}, {u"32766", 32766, u"32767"}};
  for (const auto& c : cases) {
    std::u16string text = c.before;
    // The return value is the number before counting up, while the text is rewritten without
    // leading zeros; empty or non-numeric text counts as 0.
    EXPECT_EQ(IncrementDecimal(text), c.value);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(FromDecimal(c.after), c.value + 1);
  }
  EXPECT_EQ(ToDecimal(-2), u"-2");
  // The smallest value has no positive counterpart in 64 bits, so negating it before conversion
  // would overflow.
  EXPECT_EQ(ToDecimal(INT64_MIN), u"-9223372036854775808");
}

}  // namespace
}  // namespace kelvora
