/*
 * Checks how a log object names its file, loads it and gives the time of day of a line. The order
 * of calls is SetFileName, ReadDatFile, Transfar, then ReadTime, which answers with seconds since
 * midnight, -1 for a line without a time and -2 for an index with no line. Files come from an
 * in-memory store that can be told to fail.
 */
#include "logs/cres.h"

#include <gtest/gtest.h>

#include "support/memory_text_files.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::Sjis;

struct FileNameCase {
  const char* name;
  std::u16string folder;
  std::u16string key;
  std::u16string fileName;
};
void PrintTo(const FileNameCase& c, std::ostream* os) {
  *os << c.name;
}

class SetFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(SetFileNameTest, JoinsFolderKeyAndExtension) {
  CRes log;
  log.SetFileName(GetParam().folder, GetParam().key);
  EXPECT_EQ(log.FileName, GetParam().fileName);
  EXPECT_EQ(log.DatKey, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetFileNameTest,
    ::testing::Values(FileNameCase{"Folder", u"C:\\logs", u"123", u"C:\\logs\\123.dat"},
                      FileNameCase{"TrailingSeparator", u"C:\\logs\\", u"123",
                                   u"C:\\logs\\123.dat"},
                      FileNameCase{"EmptyFolder", u"", u"123", u"\\123.dat"},
                      FileNameCase{"EmptyKey", u"logs", u"", u"logs\\.dat"},
                      FileNameCase{"Relative", u"logs\\2004", u"k", u"logs\\2004\\k.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

class CResFileTest : public ::testing::Test {
 protected:
  // Starts from a fresh CRes, so a test may load more than once. The file is stored under a slash
  // while SetFileName joins with a backslash; the tests count on MemoryTextFiles taking both as
  // the same name.
  LogError Load(const std::string& bytes) {
    files.Put(u"logs/1.dat", bytes);
    log = CRes();
    log.SetFileName(u"logs", u"1");
    LogError error = log.ReadDatFile(files);
    log.Transfar();
    return error;
  }

  MemoryTextFiles files;
  CRes log;
};

TEST_F(CResFileTest, TimesEveryLineIncludingTheLast) {
  ASSERT_EQ(Load(Sjis("名無し<>sage<>2004/01/01(木) 00:00:30 ID:a<>1<>\r\n"
                      "あぼーん<>あぼーん<>あぼーん<>あぼーん<>\r\n"
                      "名無し<>sage<>2004/01/01(木) 12:34:56 ID:b<>3<>")),
            LogError::kNone);
  EXPECT_EQ(log.ReadTime(0), 30);
  EXPECT_EQ(log.ReadTime(1), -1);
  // 12 * 3600 + 34 * 60 + 56 = 45296.
  EXPECT_EQ(log.ReadTime(2), 45296);
  EXPECT_EQ(log.ReadTime(3), -2);
  EXPECT_EQ(log.ReadTime(-1), -2);
  EXPECT_EQ(log.ReadTime(32767), -2);
}

TEST_F(CResFileTest, EmptyLogHasNoLines) {
  ASSERT_EQ(Load(""), LogError::kNone);
  EXPECT_EQ(log.ReadTime(0), -2);
}

TEST_F(CResFileTest, BadByteBeforeSeparatorStillSplitsFields) {
  // 82 is a lead byte, but "<" is no valid trail byte; taking the two as one character would lose
  // the separator, and the time would no longer be in the third field.
  ASSERT_EQ(Load("\x82<>\x82<>d 1:00:00<>"), LogError::kNone);
  EXPECT_EQ(log.ReadTime(0), 3600);
}

TEST_F(CResFileTest, LinesUpToTheLimit) {
  std::string lines;
  for (int i = 0; i < CRes::kMaxLines; ++i) lines += "a<>b<>d 0:0:1<>\n";
  ASSERT_EQ(Load(lines), LogError::kNone);
  EXPECT_EQ(log.ReadTime(32766), 1);
  EXPECT_EQ(Load(lines + "x\n"), LogError::kTooManyLines);
}

TEST(CRes, ReportsWhyALogCannotBeRead) {
  MemoryTextFiles files;
  files.Put(u"logs/locked.dat", "x");
  files.FailOpen(u"logs/locked.dat");
  files.Put(u"logs/broken.dat", "a\nb\n");
  // The first line, "a", still comes through before the failure, so a partly read log must not
  // pass as a whole one.
  files.FailReadAfter(u"logs/broken.dat", 2);
  for (auto [key, error] :
       {std::pair{u"missing", LogError::kMissing}, std::pair{u"locked", LogError::kCannotOpen},
        std::pair{u"broken", LogError::kReadFailed}}) {
    CRes log;
    log.SetFileName(u"logs", key);
    EXPECT_EQ(log.ReadDatFile(files), error) << testing::Utf8(key);
  }
}

}  // namespace
}  // namespace kelvora
