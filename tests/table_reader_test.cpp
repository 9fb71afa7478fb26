/*
 * Checks ReadTable from two sides: a table written by the real run must come back with the same
 * names and counts, and a file that breaks the format or cannot be read must give the right
 * message. The files live in a MemoryTextFiles made anew for each test, round or case, so nothing
 * carries over. Rows builds the well-formed hour lines that the fixed cases join to hand-written
 * headers and broken rows. Rewrite goes the other way and turns a table back into bytes, so that
 * whole files can be compared.
 */
#include "chart/table_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cp932.h"
#include "platform/decimal_text.h"
#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Sjis;
using testing::U;

// The table written back in the run's form, to compare with the bytes the run wrote.
std::string Rewrite(const ChartTable& table) {
  // The reader insists on this spelling: the HeaderMisspelt case below has "Character" refused.
  std::u16string text = u"Charactor";
  for (const std::u16string& name : table.names) text.append(u"\t").append(name);
  text += u"\r\n";
  for (int h = 0; h < kHours; ++h) {
    // The hour is not padded: "0:00" is right, and the HourPadded case has "00:00" refused.
    text.append(ToDecimal(h)).append(u":00");
    for (const auto& counts : table.counts) text.append(u"\t").append(ToDecimal(counts[h]));
    text += u"\r\n";
  }
  return EncodeCp932(text);
}

// Random polls run through the real run: whatever the run writes, the reader reads back to the
// same names and counts, and the counts are the votes cast before each row's h:01:00.
TEST(TableReader, ReadsBackWhatTheRunWrites) {
  // A fixed seed, so each execution plays the same 30 rounds and a failing round number can be
  // reproduced.
  std::mt19937 random(20040101);
  // Full-width, half-width and circled characters, a space and an empty name all have to survive
  // the trip through CP932. A name can be drawn twice in one round, so columns are compared by
  // position.
  const char* const kNames[] = {"春野さくら", "秋月かえで", "Ａｌｉｃｅ", "ﾊﾙﾉ", "①番", "x y", ""};
  for (int round = 0; round < 30; ++round) {
    // From 0 to 5, so a table without any character column is possible here as well.
    const int characters = static_cast<int>(random() % 6);
    const int posts = 1 + static_cast<int>(random() % 40);
    std::vector<int> hours;
    std::vector<std::string> log;
    for (int p = 0; p < posts; ++p) {
      hours.push_back(static_cast<int>(random() % 24));
      // At half past the hour a post is too late for its own hour's row, which closes at h:01:00,
      // and first counts in the next one.
      log.push_back(testing::Post(hours.back(), 30, 0));
    }
    std::vector<std::string> control = {"/t/logs", "題", "1"};
    std::vector<std::u16string> names;
    // The arrays are value-initialised, so every expected count starts at 0.
    std::vector<std::array<std::int32_t, kHours>> expected(characters);
    for (int c = 0; c < characters; ++c) {
      std::string name = kNames[random() % std::size(kNames)];
      names.push_back(U(name));
      control.push_back("■キャラクター" + name);
      std::string votes;
      const int count = static_cast<int>(random() % 30);
      for (int v = 0; v < count; ++v) {
        // The same post can be drawn more than once, and each draw adds a vote.
        const int post = static_cast<int>(random() % posts);
        votes += "1-" + std::to_string(post) + ", ";
        // Row h holds the votes cast before h:01:00.
        for (int h = hours[post] + 1; h < kHours; ++h) ++expected[c][h];
      }
      // A character that drew no votes gets no vote line, and its expected column stays at 0.
      if (!votes.empty()) control.push_back(votes);
    }
    control.push_back("以上");
    MemoryTextFiles files;
    files.Put(u"/t/graphbase.txt", File(control));
    files.Put(u"/t/logs/1.dat", File(log));
    testing::RecordingWindow window;
    ASSERT_EQ(kelvora::Run(u"/t/graphbase.txt", u"/t/goutput.txt", window, files).outcome,
              RunOutcome::kFinished);

    TableRead read = ReadTable(u"/t/goutput.txt", files);
    ASSERT_TRUE(read.table) << testing::Utf8(read.message);
    EXPECT_EQ(read.table->names, names) << round;
    EXPECT_EQ(read.table->counts, expected) << round;
    EXPECT_EQ(read.table->title, u"goutput.txt");
    // Comparing the bytes also covers what names and counts do not show, such as the header word,
    // the tabs and the line ends. Were the file missing, Get would give nullopt, which equals no
    // string.
    EXPECT_EQ(Rewrite(*read.table), files.Get(u"/t/goutput.txt")) << round;
  }
}

// Covers the hours from `from` up to but not including `to`. The cells are appended as given, so
// they bring their own leading tab: Rows(0, 2, "\t1") gives "0:00\t1" and "1:00\t1", each ended by
// CR LF.
std::string Rows(int from, int to, const std::string& cells) {
  std::string rows;
  for (int h = from; h < to; ++h) rows += std::to_string(h) + ":00" + cells + "\r\n";
  return rows;
}

TEST(TableReader, MalformedTablesNameTheFileAndTheLine) {
  // Two characters, so a good row has three columns counting the hour.
  const std::string header = "Charactor\t春野\t秋月\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // the whole message, with the file /t/x.txt
  };
  const Case cases[] = {
      {"Empty", "",
       "表ファイルの行が足りません (見出し行と 0:00 から 23:00 の 25 行が必要です)\n"
       "ファイル: /t/x.txt\n行数: 0"},
      {"NotATable", "名前,票\r\n",
       "表ファイルの見出し行が正しくありません (\"Charactor\" で始まるはずです)\n"
       "ファイル: /t/x.txt\n行: 1\n内容: 名前,票"},
      {"HeaderMisspelt", "Character\t春野\r\n" + Rows(0, 24, "\t1"),
       "表ファイルの見出し行が正しくありません (\"Charactor\" で始まるはずです)\n"
       "ファイル: /t/x.txt\n行: 1\n内容: Character\t春野"},
      {"MissingRows", header + Rows(0, 20, "\t1\t2"),
       "表ファイルの行が足りません (見出し行と 0:00 から 23:00 の 25 行が必要です)\n"
       "ファイル: /t/x.txt\n行数: 21"},
      {"HourSkipped", header + Rows(0, 3, "\t1\t2") + Rows(4, 24, "\t1\t2"),
       "表ファイルの時刻の列が正しくありません (3:00 のはずです)\n"
       "ファイル: /t/x.txt\n行: 5\n内容: 4:00\t1\t2"},
      {"HourPadded", header + "00:00\t1\t2\r\n" + Rows(1, 24, "\t1\t2"),
       "表ファイルの時刻の列が正しくありません (0:00 のはずです)\n"
       "ファイル: /t/x.txt\n行: 2\n内容: 00:00\t1\t2"},
      {"CellMissing", header + Rows(0, 7, "\t1\t2") + "7:00\t1\r\n" + Rows(8, 24, "\t1\t2"),
       "表ファイルの列の数が見出し行と合いません\n"
       "ファイル: /t/x.txt\n行: 9\n内容: 7:00\t1\n列の数: 2 (見出し行: 3)"},
      {"CellExtra", header + Rows(0, 24, "\t1\t2\t3"),
       "表ファイルの列の数が見出し行と合いません\n"
       "ファイル: /t/x.txt\n行: 2\n内容: 0:00\t1\t2\t3\n列の数: 4 (見出し行: 3)"},
      {"Negative", header + Rows(0, 2, "\t1\t2") + "2:00\t-1\t2\r\n" + Rows(3, 24, "\t1\t2"),
       "表ファイルの票数が正しくありません (0 から 32767 の数字)\n"
       "ファイル: /t/x.txt\n行: 4\n内容: 2:00\t-1\t2\nキャラクター: 春野\n票数: 「-1」"},
      {"LeadingZero", header + Rows(0, 23, "\t1\t2") + "23:00\t1\t02\r\n",
       "表ファイルの票数が正しくありません (0 から 32767 の数字)\n"
       "ファイル: /t/x.txt\n行: 25\n内容: 23:00\t1\t02\nキャラクター: 秋月\n票数: 「02」"},
      {"TooLarge", header + Rows(0, 1, "\t32768\t2") + Rows(1, 24, "\t1\t2"),
       "表ファイルの票数が正しくありません (0 から 32767 の数字)\n"
       "ファイル: /t/x.txt\n行: 2\n内容: 0:00\t32768\t2\nキャラクター: 春野\n票数: 「32768」"},
      {"EmptyCell", header + Rows(0, 1, "\t\t2") + Rows(1, 24, "\t1\t2"),
       "表ファイルの票数が正しくありません (0 から 32767 の数字)\n"
       "ファイル: /t/x.txt\n行: 2\n内容: 0:00\t\t2\nキャラクター: 春野\n票数: 「」"},
      {"FullWidthDigit", header + Rows(0, 1, "\t１\t2") + Rows(1, 24, "\t1\t2"),
       "表ファイルの票数が正しくありません (0 から 32767 の数字)\n"
       "ファイル: /t/x.txt\n行: 2\n内容: 0:00\t１\t2\nキャラクター: 春野\n票数: 「１」"},
      {"LineAfterTheLastRow", header + Rows(0, 24, "\t1\t2") + "合計\t1\t2\r\n",
       "表ファイルの 23:00 の行の後に余分な行があります\n"
       "ファイル: /t/x.txt\n行: 26\n内容: 合計\t1\t2"},
      {"EmptyLineAfterTheLastRow", header + Rows(0, 24, "\t1\t2") + "\r\n",
       "表ファイルの 23:00 の行の後に余分な行があります\n"
       "ファイル: /t/x.txt\n行: 26\n内容: "},
  };
  for (const Case& c : cases) {
    MemoryTextFiles files;
    files.Put(u"/t/x.txt", Sjis(c.bytes));
    TableRead read = ReadTable(u"/t/x.txt", files);
    // EXPECT rather than ASSERT, so one failing case does not hide those after it; the name tells
    // which one failed.
    EXPECT_FALSE(read.table) << c.name;
    EXPECT_EQ(testing::Utf8(read.message), c.message) << c.name;
  }
}

// Any file can be opened as a table: a message quotes only the start of a line, however long.
TEST(TableReader, AHugeLineIsQuotedCut) {
  MemoryTextFiles files;
  // Plain ASCII is the same in CP932, so no conversion is needed. Of the 100000 letters the
  // message keeps 200 and marks the cut with an ellipsis.
  files.Put(u"/t/x.txt", std::string(100000, 'a') + "\r\n");
  const std::string message = testing::Utf8(ReadTable(u"/t/x.txt", files).message);
  EXPECT_EQ(message,
            "表ファイルの見出し行が正しくありません (\"Charactor\" で始まるはずです)\n"
            "ファイル: /t/x.txt\n行: 1\n内容: " +
                std::string(200, 'a') + "…");
}

// The largest count a run writes is read back; a header of long names is read back whole
// (its double-byte characters cross the reader's pieces), and a row longer than any row of its
// names can be is refused, quoting its start, without being held whole.
TEST(TableReader, LargestCountsLongNamesAndOverlongRows) {
  MemoryTextFiles files;
  files.Put(u"/t/max.txt", Sjis("Charactor\t春野\r\n" + Rows(0, 24, "\t32767")));
  TableRead max = ReadTable(u"/t/max.txt", files);
  ASSERT_TRUE(max.table) << testing::Utf8(max.message);
  EXPECT_EQ(max.table->FinalCount(0), 32767);

  std::u16string longName = u"x";  // odd, so that a piece ends inside a character
  // In CP932 the x takes one byte and each of these characters two, which makes a name of 200001
  // bytes.
  for (int i = 0; i < 100000; ++i) longName += u"あ";
  files.Put(u"/t/long.txt",
            EncodeCp932(u"Charactor\t" + longName + u"\t秋月\r\n") + Rows(0, 24, "\t1\t2"));
  TableRead read = ReadTable(u"/t/long.txt", files);
  ASSERT_TRUE(read.table) << testing::Utf8(read.message);
  EXPECT_EQ(read.table->names, (std::vector<std::u16string>{longName, u"秋月"}));

  // The last cell has 1048576 digits, but both the quoted line and the quoted count stop after 21
  // of them, without an ellipsis.
  files.Put(u"/t/row.txt", Sjis("Charactor\t春野\t秋月\r\n0:00\t1\t" + std::string(1 << 20, '7') +
                                "\r\n" + Rows(1, 24, "\t1\t2")));
  EXPECT_EQ(testing::Utf8(ReadTable(u"/t/row.txt", files).message),
            "表ファイルの票数が正しくありません (0 から 32767 の数字)\n"
            "ファイル: /t/row.txt\n行: 2\n内容: 0:00\t1\t" +
                std::string(21, '7') + "\nキャラクター: 秋月\n票数: 「" + std::string(21, '7') +
                "」");
  // 1048576 tabs split the row into 1048577 columns, hour included, so the reader has to count to
  // the end of the row even though it does not hold it whole.
  files.Put(u"/t/cells.txt", Sjis("Charactor\t春野\r\n0:00" + std::string(1 << 20, '\t') + "\r\n" +
                                  Rows(1, 24, "\t1")));
  EXPECT_NE(testing::Utf8(ReadTable(u"/t/cells.txt", files).message)
                .find("\n列の数: 1048577 (見出し行: 2)"),
            std::string::npos);
}

TEST(TableReader, FilesThatCannotBeRead) {
  MemoryTextFiles files;
  EXPECT_EQ(testing::Utf8(ReadTable(u"/t/none.txt", files).message),
            "表ファイルを開けません\nファイル: /t/none.txt");
  files.Put(u"/t/x.txt", Sjis("Charactor\t春野\r\n" + Rows(0, 24, "\t1")));
  // The header takes 16 bytes and each row 8, so 40 bytes end right after the 2:00 row. The failed
  // read must be reported as such and not as a table with too few rows.
  files.FailReadAfter(u"/t/x.txt", 40);
  EXPECT_EQ(testing::Utf8(ReadTable(u"/t/x.txt", files).message),
            "表ファイルを読み込めません\nファイル: /t/x.txt");
}

TEST(TableReader, ATableWithoutCharactersIsATable) {
  MemoryTextFiles files;
  // The title is what follows the last separator, and a backslash has to count as one. With no
  // cells, each row is the hour alone.
  files.Put(u"C:\\票\\goutput.txt", "Charactor\r\n" + Rows(0, 24, ""));
  TableRead read = ReadTable(u"C:\\票\\goutput.txt", files);
  ASSERT_TRUE(read.table);
  EXPECT_TRUE(read.table->names.empty());
  EXPECT_EQ(read.table->title, u"goutput.txt");
}

}  // namespace
}  // namespace kelvora
