/*
 * Table-driven checks of the helpers that take a post line apart: its fields, the date, clock and
 * ID in the date field, and the table row a time falls into. Tolerant readers get whole fields as
 * logs hold them, strict ones a single date or clock. The tests share no state.
 */
#include "check/post_fields.h"

#include <gtest/gtest.h>

#include "check/findings.h"
#include "support/text.h"

namespace kelvora::check {
namespace {

using testing::Utf8;

// The date must open the field, blanks aside, and may run straight into other text. A two-digit
// year gets its century: 04 gives 2004, 99 gives 1999. A month of 13 or a missing day gives no
// date.
TEST(PostFieldsTest, LeadingDate) {
  struct Case {
    std::u16string field;
    std::optional<PostDate> date;
  };
  const Case cases[] = {
      {u"2004/01/01(木) 12:34:56", PostDate{2004, 1, 1}},
      {u"  2024/3/1(金) 09:21:35.07", PostDate{2024, 3, 1}},
      {u"04/01/02 0:00", PostDate{2004, 1, 2}},
      {u"99/12/31 23:59", PostDate{1999, 12, 31}},
      {u"2015/04/22(水)21:27:42", PostDate{2015, 4, 22}},
      {u"sage", std::nullopt},
      {u"", std::nullopt},
      {u"2004/13/01", std::nullopt},
      {u"2004/01", std::nullopt},
      {u"20041/01/01", std::nullopt},
      {u"ID:2004/01/01", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadingDate(c.field), c.date) << Utf8(c.field);
    // The check on CP932 bytes must agree with the decoded reader.
    EXPECT_EQ(BeginsWithDate(EncodeCp932(c.field)), c.date.has_value()) << Utf8(c.field);
  }
}

// Stricter than LeadingDate: four year digits and nothing after the day, so 04/01/01 fails here.
// DateText pads, turning 2004/1/9 into 2004/01/09.
TEST(PostFieldsTest, ParseDateOfTheUser) {
  EXPECT_EQ(ParseDate(u"2004/01/01"), (PostDate{2004, 1, 1}));
  EXPECT_EQ(ParseDate(u"2004/1/9"), (PostDate{2004, 1, 9}));
  for (std::u16string_view bad : {u"04/01/01", u"2004/01/01x", u"2004-01-01", u"", u"2004/00/01"}) {
    EXPECT_FALSE(ParseDate(bad)) << Utf8(bad);
  }
  EXPECT_EQ(DateText({2004, 1, 9}), u"2004/01/09");
}

// The whole text must be a clock: two digits for minutes and seconds, and digits after a dot. The
// fraction is kept only as a flag, so 09:21:35.07 gives 35 seconds and true.
TEST(PostFieldsTest, ClockAsPeopleWriteIt) {
  struct Case {
    std::u16string text;
    std::optional<Clock> clock;  // hours, minutes, seconds, fraction
  };
  const Case cases[] = {
      {u"12:34:56", Clock{12, 34, 56, false}},
      {u"9:20", Clock{9, 20, 0, false}},
      {u"09:21:35.07", Clock{9, 21, 35, true}},
      {u"24:10:00", Clock{24, 10, 0, false}},
      {u"NY:AN:NY.AN", std::nullopt},
      {u"ID:x", std::nullopt},
      {u"12:3", std::nullopt},
      {u"123:45", std::nullopt},
      {u"12:34:5", std::nullopt},
      {u"12:34:56.", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Clock> clock = ParseClock(c.text);
    // ASSERT, not EXPECT: past here both optionals are set or both are empty, so reading c.clock
    // below is valid.
    ASSERT_EQ(clock.has_value(), c.clock.has_value()) << Utf8(c.text);
    if (!clock) continue;
    EXPECT_EQ(clock->hours, c.clock->hours) << Utf8(c.text);
    EXPECT_EQ(clock->minutes, c.clock->minutes) << Utf8(c.text);
    EXPECT_EQ(clock->seconds, c.clock->seconds) << Utf8(c.text);
    EXPECT_EQ(clock->fraction, c.clock->fraction) << Utf8(c.text);
  }
}

TEST(PostFieldsTest, WhereTheClockIs) {
  struct Case {
    std::u16string field;
    std::u16string tally;   // what the tally takes as the clock
    std::u16string person;  // the first clock a person finds
    std::u16string id;
  };
  const Case cases[] = {
      {u"2004/01/01(木) 12:34:56 ID:AbCd1234", u"12:34:56", u"12:34:56", u"AbCd1234"},
      {u"2015/04/22(水)21:27:42 ID:x0", u"ID:x0", u"21:27:42", u"x0"},
      {u"2004/01/01 (木) 12:34", u"(木)", u"12:34", u""},
      {u"2024/03/01(金) 09:21:35.07 ID:Qtjo904gM", u"09:21:35.07", u"09:21:35.07", u"Qtjo904gM"},
      {u"2004/01/01(木) 12:00 ID:???", u"12:00", u"12:00", u""},
      {u"2004/01/01(木) 12:00 ID:", u"12:00", u"12:00", u""},
      {u"あぼーん", u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TallyClockText(c.field), c.tally) << Utf8(c.field);
    EXPECT_EQ(FindClock(c.field), c.person) << Utf8(c.field);
    EXPECT_EQ(PostId(c.field), c.id) << Utf8(c.field);
  }
}

TEST(PostFieldsTest, FieldsOfALine) {
  EXPECT_EQ(ThirdField("a<>b<>c<>d<>"), "c");
  EXPECT_EQ(ThirdField("a<>b<>c"), "c");
  // A third field needs two separators before it; the one that closes it may be missing.
  EXPECT_EQ(ThirdField("a<>b"), std::nullopt);
  EXPECT_EQ(FourthField("a<>b<>c<>d<>e"), "d");
  EXPECT_EQ(FourthField("a<>b<>c"), std::nullopt);
}

TEST(PostFieldsTest, FirstRowOfATime) {
  // The row is the first r with time < r * 3600 + 60: 3659 is still in row 1, 3660 goes to row 2.
  // Negative times land in row 0, and from 82860 on no row is left.
  const std::pair<std::int32_t, std::optional<int>> cases[] = {{-2, 0},
                                                               {-1, 0},
                                                               {0, 0},
                                                               {59, 0},
                                                               {60, 1},
                                                               {3659, 1},
                                                               {3660, 2},
                                                               {82859, 23},
                                                               {82860, std::nullopt},
                                                               {86399, std::nullopt},
                                                               {90000, std::nullopt}};
  for (const auto& [time, row] : cases) EXPECT_EQ(FirstRow(time), row) << time;
  EXPECT_EQ(TimeText(32707), u"9:05:07");
  // Hours do not wrap at a day: 87000 is 86400 + 600.
  EXPECT_EQ(TimeText(87000), u"24:10:00");
}

}  // namespace
}  // namespace kelvora::check
