#include "logs/post_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvora {
namespace {

struct TimeCase {
  const char* name;
  std::u16string line;
  std::int32_t time;
};
void PrintTo(const TimeCase& c, std::ostream* os) {
  *os << c.name;
}

class PostTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PostTimeTest, ReadsTheClockOfTheThirdField) {
  EXPECT_EQ(PostTime(GetParam().line), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostTimeTest,
    ::testing::Values(
        TimeCase{"FullClock", u"名無し<>sage<>2004/01/01(木) 12:34:56 ID:AbCd1234<>本文<>", 45296},
        TimeCase{"HoursAndMinutes", u"名無し<>sage<>2004/01/01(木) 12:34 ID:x<>本文<>", 45240},
        TimeCase{"Midnight", u"a<>b<>2004/01/01 00:00:00<>c<>", 0},
        TimeCase{"LastSecond", u"a<>b<>2004/01/01 23:59:59<>c<>", 86399},
        TimeCase{"LeadingZerosChangeNothing", u"a<>b<>d 012:034:056<>", 45296},
        TimeCase{"DeletedWithClock", u"あぼーん<>あぼーん<>削除 12:34:56<>あぼーん<>", -1},
        TimeCase{"DeletedWithoutClock", u"あぼーん<>あぼーん<>あぼーん<>あぼーん<>", -1},
        TimeCase{"NoColon", u"a<>b<>2004/01/01 123456<>c<>", -1},
        TimeCase{"HalfSecondRoundsToEvenDown", u"a<>b<>d 0:0:56.5<>", 56},
        TimeCase{"HalfSecondRoundsToEvenUp", u"a<>b<>d 0:0:57.5<>", 58},
        TimeCase{"FractionRoundsToNearest", u"a<>b<>d 0:0:56.51<>", 57},
        TimeCase{"OneSeparator", u"a<>b", -1}, TimeCase{"NoSeparator", u"12:34:56", -1},
        TimeCase{"ThirdFieldRunsToEndOfLine", u"a<>b<>d 12:34:56", 45296},
        TimeCase{"NoSpaceInField", u"a<>b<>12:34:56<>", -1},
        TimeCase{"ClockRunsToEndOfField", u"a<>b<>d 12:34:56<>e f<>", 45296},
        TimeCase{"ColonOnlyAfterClock", u"a<>b<>d 1234 ID:x<>", -1},
        TimeCase{"EmptyClock", u"a<>b<>d  12:34<>", -1},
        TimeCase{"SecondsStopAtSecondColon", u"a<>b<>d 1:2:3:4<>", 3723},
        TimeCase{"GarbageIsZero", u"a<>b<>d xx:yy:zz<>", 0},
        TimeCase{"NegativeParts", u"a<>b<>d -1:0:0<>", -3600},
        TimeCase{"HugeHoursOutOfRange", u"a<>b<>d 600000:00:00<>", -1},
        TimeCase{"LargestInRange", u"a<>b<>d 0:0:2147483647<>", 2147483647},
        TimeCase{"JustOutOfRange", u"a<>b<>d 0:0:2147483648<>", -1},
        TimeCase{"SmallestInRange", u"a<>b<>d 0:0:-2147483648<>", -2147483647 - 1},
        TimeCase{"FourHundredDigits", u"a<>b<>d " + std::u16string(400, u'9') + u":00<>", -1},
        TimeCase{"NoExponent", u"a<>b<>d 1e9:00:00<>", 3600},
        TimeCase{"FullwidthDigitsAreNoDigits", u"a<>b<>d １２:00:00<>", 0},
        TimeCase{"ReplacementCharsAroundSeparators", u"\uFFFD<>\uFFFD<>d 1:00:00<>", 3600}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
  const char* name;
  std::u16string text;
  double value;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

class NumericValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValueTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(NumericValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericValueTest,
    ::testing::Values(ValueCase{"Empty", u"", 0}, ValueCase{"Digits", u"42", 42},
                      ValueCase{"LeadingBlanks", u" \t 42", 42},
                      ValueCase{"TrailingText", u"56 ID", 56}, ValueCase{"Sign", u"-7", -7},
                      ValueCase{"PlusSign", u"+7", 7}, ValueCase{"Fraction", u"56.25", 56.25},
                      ValueCase{"TrailingDot", u"5.", 5}, ValueCase{"LeadingDot", u".5", 0.5},
                      ValueCase{"Hex", u"0x1A", 0}, ValueCase{"Exponent", u"1e3", 1},
                      ValueCase{"BlankInsideSign", u"- 5", 0},
                      ValueCase{"NewlineIsNoBlank", u"\n5", 0}, ValueCase{"Letters", u"ab", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumericValue, HugeNumbersAreInfinite) {
  EXPECT_TRUE(std::isinf(NumericValue(std::u16string(400, u'9'))));
  EXPECT_EQ(NumericValue(u"0." + std::u16string(400, u'0') + u"1"), 0.0);
}

}  // namespace
}  // namespace kelvora
