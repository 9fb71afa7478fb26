/*
 * Checks how a log line becomes a time in seconds since midnight. One table of lines goes through
 * three routes that must agree: the decoded text, its CP932 bytes at once, and the same bytes fed
 * piece by piece to LongLineTimer, where Finish gives the time after the last Feed. NumericValue,
 * which reads a leading number, has a table of its own. The remaining tests move the third field
 * around the 64-byte edge and try very long fields and numbers.
 */
#include "logs/post_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace kelvora {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The time is hours * 3600 + minutes * 60 + seconds, 45296 for 12:34:56, or -1 where
// the line gives none.
struct TimeCase {
  const char* name;
  std::u16string line;
  std::int32_t time;
};
// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const TimeCase& c, std::ostream* os) {
  *os << c.name;
}

class PostTimeTest : public ::testing::TestWithParam<TimeCase> {};

// The time of a line fed to LongLineTimer in pieces of `size` bytes.
std::int32_t TimeInPieces(std::string_view bytes, std::size_t size) {
  LongLineTimer timer;
  // The size must not be 0, or the loop would not advance. substr shortens the last piece to what
  // is left.
  for (std::size_t at = 0; at < bytes.size(); at += size) timer.Feed(bytes.substr(at, size));
  return timer.Finish();
}

TEST_P(PostTimeTest, ReadsTheClockOfTheThirdField) {
  EXPECT_EQ(PostTime(GetParam().line), GetParam().time);
  // The same from the bytes, whole or in pieces cut anywhere (in "<>" too).
  const std::string bytes = EncodeCp932(GetParam().line);
  EXPECT_EQ(PostTimeOfBytes(bytes), GetParam().time);
  // Size 1 cuts every "<>" and every two-byte character in half; the odd sizes shift the cuts
  // along the line.
  for (std::size_t size : {1u, 2u, 3u, 7u, 64u}) {
    EXPECT_EQ(TimeInPieces(bytes, size), GetParam().time) << size;
  }
}

// The clock is the text between the first and second space of the third field and needs a colon.
// Each part counts by its leading number, or 0 without one: 12:3/:56 is 43200 + 180 + 56 = 43436,
// and 12;34:56 is 12 hours and 56 minutes, 46560. The sum is rounded, a half going to the even
// second, and is not wrapped at midnight: 23:59:59.99 gives 86400. A result outside 32 bits gives
// -1, as does 削除 anywhere in the field, even beside a good clock.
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
        TimeCase{"ReplacementCharsAroundSeparators", u"\uFFFD<>\uFFFD<>d 1:00:00<>", 3600},
        // Only the third field counts: "削除" or a clock anywhere else changes nothing.
        TimeCase{"DeletedOnlyInBody", u"名無し<>sage<>2004/01/01(木) 12:34:56<>削除依頼<>", 45296},
        TimeCase{"DeletedOnlyInName", u"削除人<>削除<>2004/01/01(木) 1:02:03 ID:x<>b<>", 3723},
        TimeCase{"ClockOnlyInBody", u"a<>b<>2004/01/01 IDx<>12:34:56<>", -1},
        TimeCase{"ClockOnlyInName", u"12:34:56 a<>1:00<>d<>e 2:00<>", -1},
        TimeCase{"ClockInBodyAfterFieldWithClock", u"a<>b<>d 1:00<>2:00 3:00<>", 3600},
        TimeCase{"OneDigitHours", u"a<>b<>d 7:08:09 ID<>", 25689},
        TimeCase{"ClockFollowedByText", u"a<>b<>d 12:34:56x<>", 45296},
        TimeCase{"ThreeDigitMinutes", u"a<>b<>d 12:345<>", 63900},
        TimeCase{"LongFirstFields",
                 std::u16string(70, u'n') + u"<>" + std::u16string(30, u's') + u"<>d 12:34:56<>",
                 45296},
        TimeCase{"DeletedLeadByteInField", u"a<>b<>削る 12:34:56<>", 45296},
        TimeCase{"TabBeforeHours", u"a<>b<>d \t12:34:56<>", 45296},
        // Near misses of "12:34:56": bytes next to the digits and ":" in their places.
        TimeCase{"ColonInPlaceOfDigit", u"a<>b<>d 1::34:56<>", 3634},
        TimeCase{"SlashInPlaceOfDigit", u"a<>b<>d 12:3/:56<>", 43436},
        TimeCase{"SemicolonInPlaceOfColon", u"a<>b<>d 12;34:56<>", 46560},
        TimeCase{"KatakanaInPlaceOfDigit", u"a<>b<>d 1ｲ:34:56<>", 5696},
        TimeCase{"ClockFollowedByTab", u"a<>b<>d 12:34:56\tID:x<>", 45296},
        TimeCase{"LargestTwoDigitParts", u"a<>b<>d 99:99:99 ID:x<>", 362439},
        // Today's clocks with hundredths, rounded to the nearest second, a half to the even one.
        TimeCase{"Hundredths", u"名無し<>sage<>2024/03/01(金) 09:21:35.07 ID:Qtjo904gM<>本文<>",
                 33695},
        TimeCase{"HundredthsJustBelowHalf", u"a<>b<>d 12:34:56.49 ID:x<>", 45296},
        TimeCase{"HundredthsHalfOnEvenSecond", u"a<>b<>d 12:34:56.50 ID:x<>", 45296},
        TimeCase{"HundredthsHalfOnOddSecond", u"a<>b<>d 12:34:57.50 ID:x<>", 45298},
        TimeCase{"HundredthsJustAboveHalf", u"a<>b<>d 12:34:56.51<>", 45297},
        TimeCase{"HundredthsIntoTheNextDay", u"a<>b<>d 23:59:59.99<>", 86400},
        TimeCase{"HundredthsAtEndOfLine", u"a<>b<>d 12:34:56.99", 45297},
        TimeCase{"TenthsOnly", u"a<>b<>d 12:34:56.9 ID:x<>", 45297},
        TimeCase{"ThousandthsAfterHundredths", u"a<>b<>d 12:34:56.499 ID:x<>", 45296},
        TimeCase{"HundredthsFollowedByText", u"a<>b<>d 12:34:56.99x<>", 45297},
        TimeCase{"DotWithoutDigits", u"a<>b<>d 12:34:56. ID:x<>", 45296},
        TimeCase{"LetterAfterDot", u"a<>b<>d 12:34:56.x9 ID:x<>", 45296},
        TimeCase{"HundredthsDeleted", u"a<>b<>削除 12:34:56.99<>", -1}),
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

// The doubles are compared exactly, which suits values such as 56.25 and 0.5 that binary holds
// without rounding.
TEST_P(NumericValueTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(NumericValue(GetParam().text), GetParam().value);
}

// Spaces and tabs before the number are skipped, a newline is not. Reading stops at the first
// character that does not fit, so 1e3 gives 1 and 0x1A gives 0; with no digits at all the value is
// 0.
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

// The clock ends at byte name + 15, so the 80 lengths move that end from 15 to 94; at 49 it falls
// exactly on byte 64.
TEST(PostTime, ThirdFieldAnywhereAroundTheFirst64Bytes) {
  // The usual line is read from its first 64 bytes; a third field that ends, or a "<>" that is
  // cut, near that edge must give the same time as further in or out.
  for (std::size_t name = 0; name < 80; ++name) {
    // The field is closed with more behind it, followed by half a separator, ended by the line
    // itself, or closed at the very end.
    for (const char* tail : {"<>body<>", "<", "", "<>"}) {
      const std::string line = std::string(name, 'n') + "<>s<>d 12:34:56" + tail;
      EXPECT_EQ(PostTimeOfBytes(line), 45296) << line;
      // Here 削除 opens the fourth field, right behind the separator, and must not mark the post as
      // deleted: 12:34 still gives 45240.
      const std::string deleted = std::string(name, 'n') + "<>s<>d 12:34<>削除" + tail;
      EXPECT_EQ(PostTimeOfBytes(EncodeCp932(FromUtf8(deleted))), 45240) << name;
    }
  }
}

TEST(LongLineTimer, KeepsOnlyAThirdFieldOfAtMostAMebibyte) {
  // The length of the other fields does not matter: 5 MiB before the third field and 3 MiB after
  // it leave its time readable.
  const std::string far = std::string(3 << 20, 'x') + "<>" + std::string(2 << 20, 'y') +
                          "<>d 1:00:00<>" + std::string(3 << 20, 'z');
  EXPECT_EQ(TimeInPieces(far, 1 << 20), 3600);
  // The clock stands at the very front, yet the time is dropped: a field over the limit is not cut
  // short and read.
  const std::string wide = "a<>b<>d 1:00:00 " + std::string(LongLineTimer::kMaxField, 'w');
  EXPECT_EQ(TimeInPieces(wide, 1 << 20), kNoTime);  // no post has a field this long
  // The text before the filler is 16 bytes, 6 of them ahead of the third field, so the field ends
  // up 6 bytes under the limit.
  const std::string fits = "a<>b<>d 1:00:00 " + std::string(LongLineTimer::kMaxField - 16, 'w');
  EXPECT_EQ(TimeInPieces(fits, 1 << 20), 3600);
}

TEST(NumericValue, HugeNumbersAreInfinite) {
  // 400 nines exceed the largest double. Infinity has no integer value, so a caller must check the
  // range before converting.
  EXPECT_TRUE(std::isinf(NumericValue(std::u16string(400, u'9'))));
  // The value, 1e-401, is below the smallest double and becomes 0.
  EXPECT_EQ(NumericValue(u"0." + std::u16string(400, u'0') + u"1"), 0.0);
}

}  // namespace
}  // namespace kelvora
