/*
 * Runs WindowsTextFiles against real files, with a new TempDir and a new WindowsTextFiles object
 * in each test. Text goes to a writer from CreateTextFile and shows up under the target name only
 * once Commit succeeds, so the tests compare the folder before and after that call. Opening a file
 * for reading leaves a mark on the WindowsTextFiles object, and later outputs through the same
 * object are refused for that file. Refusals come back as a FileResult, whose problem and detail
 * are checked along with the untouched bytes on disk.
 */
#include "platform/windows_text_files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kelvora {
namespace {

using testing::TempDir;

// Copies unit by unit, which loses nothing because wchar_t is 16 bits on Windows. An empty name
// yields the folder with a trailing separator, so more text can be appended to it.
std::u16string P(const TempDir& dir, const std::string& name) {
  std::wstring wide = (dir.path() / name).wstring();
  return std::u16string(wide.begin(), wide.end());
}

TEST(WindowsTextFiles, WritesCp932WithCrLfAndReadsItBack) {
  TempDir dir;
  WindowsTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "table.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"Charactor\t春野");
  writer->WriteLine();
  EXPECT_FALSE(files.FileExists(P(dir, "table.txt")));  // nothing is in place before Commit
  ASSERT_TRUE(writer->Commit());
  // In code page 932, 春 is 8F 74 and 野 is 96 EC. The second byte 74 is also ASCII "t", so the
  // bytes can't be decoded one at a time.
  EXPECT_EQ(dir.Read("table.txt"), "Charactor\t\x8F\x74\x96\xEC\r\n");
  EXPECT_EQ(dir.Count(), 1u);
  auto reader = files.OpenTextFile(P(dir, "table.txt"));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), u"Charactor\t春野");
  // The final CR LF ends the first line and doesn't start an empty second one.
  EXPECT_TRUE(reader->AtEndOfStream());
}

TEST(WindowsTextFiles, ReplacesAnExistingTableAndDropsUncommittedOnes) {
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  WindowsTextFiles files;
  {
    // The inner scope destroys the writer without a Commit, which has to discard the text and
    // leave no temporary file behind.
    auto dropped = files.CreateTextFile(P(dir, "goutput.txt"));
    ASSERT_TRUE(dropped);
    dropped->Write(u"NEW");
  }
  EXPECT_EQ(dir.Read("goutput.txt"), "OLD");
  EXPECT_EQ(dir.Count(), 1u);
  auto writer = files.CreateTextFile(P(dir, "goutput.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"NEW");
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(dir.Read("goutput.txt"), "NEW");
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(WindowsTextFiles, FoldersAreNoFiles) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  WindowsTextFiles files;
  EXPECT_FALSE(files.FileExists(P(dir, "sub")));
  EXPECT_FALSE(files.FileExists(P(dir, "missing")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "sub")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "missing")));
  EXPECT_FALSE(files.CreateTextFile(P(dir, "sub")));
  // A missing parent folder is not created on the way; the call fails at once rather than at
  // Commit.
  EXPECT_FALSE(files.CreateTextFile(P(dir, "missing\\table.txt")));
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(WindowsTextFiles, SameFileByVolumeAndIndex) {
  TempDir dir;
  dir.Write("a.txt", "x");
  dir.Write("b.txt", "x");
  // A hard link is a second name for the same file, while b.txt merely has equal content, so
  // comparing names or bytes would give wrong answers here.
  std::filesystem::create_hard_link(dir.path() / "a.txt", dir.path() / "hard.txt");
  WindowsTextFiles files;
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "a.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "hard.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, ".\\a.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "b.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "missing.txt")));
}

TEST(WindowsTextFiles, SaysWhyNoFileIsThere) {
  TempDir dir;
  dir.Write("a.txt", "x");
  std::filesystem::create_directory(dir.path() / "sub");
  WindowsTextFiles files;
  using Problem = FileResult::Problem;
  EXPECT_TRUE(files.FileExists(P(dir, "a.txt")));
  EXPECT_EQ(files.FileExists(P(dir, "none.txt")).problem(), Problem::kMissing);
  // A missing parent counts as kMissing when looking for a file, but as kSystem when creating one
  // below.
  EXPECT_EQ(files.FileExists(P(dir, "none\\a.txt")).problem(), Problem::kMissing);
  FileResult folder = files.FileExists(P(dir, "sub"));
  EXPECT_EQ(folder.problem(), Problem::kSystem);
  EXPECT_FALSE(folder.detail().empty());
  // The count constructor keeps the NUL inside the name. Windows would stop reading there and find
  // the existing a.txt, so the name has to be refused beforehand.
  EXPECT_EQ(files.FileExists(P(dir, "a.txt") + std::u16string(1, u'\0') + u".x").problem(),
            Problem::kNulInName);
  FileResult why;
  EXPECT_FALSE(files.CreateTextFile(P(dir, "none\\table.txt"), why));
  EXPECT_EQ(why.problem(), Problem::kSystem);
  EXPECT_FALSE(why.detail().empty());
}

TEST(WindowsTextFiles, ATableDoesNotReplaceAFileTheRunRead) {
  TempDir dir;
  dir.Write("logs\\1.dat", "LOG");
  WindowsTextFiles files;
  // The writer exists before the file is read, so a check made only at creation would miss the
  // clash; Commit has to look again.
  auto writer = files.CreateTextFile(P(dir, "logs\\1.dat"));
  ASSERT_TRUE(writer);
  ASSERT_TRUE(files.OpenTextFile(P(dir, "logs\\1.dat")));
  writer->Write(u"NEW");
  FileResult stored = writer->Commit();
  EXPECT_EQ(stored.problem(), FileResult::Problem::kReadInThisRun);
  EXPECT_EQ(stored.detail(), P(dir, "logs\\1.dat"));
  EXPECT_EQ(dir.Read("logs\\1.dat"), "LOG");
}

// An output written after the table (a ranking) is kept off the run's files too; a folder as
// an output says why in the system's words, never as a bare error number.
TEST(WindowsTextFiles, LaterOutputsAndFoldersSayWhy) {
  TempDir dir;
  dir.Write("logs\\1.dat", "LOG");
  std::filesystem::create_directory(dir.path() / "sub");
  WindowsTextFiles files;
  ASSERT_TRUE(files.OpenTextFile(P(dir, "logs\\1.dat")));
  ASSERT_TRUE(files.ReplaceFile(P(dir, "table.txt"), "TABLE"));
  // ReplaceFile takes the whole content without a writer, yet keeps the same rule.
  EXPECT_EQ(files.ReplaceFile(P(dir, "logs\\1.dat"), "RANKING").problem(),
            FileResult::Problem::kReadInThisRun);
  EXPECT_EQ(dir.Read("logs\\1.dat"), "LOG");
  FileResult why;
  EXPECT_FALSE(files.CreateTextFile(P(dir, "sub"), why));
  EXPECT_EQ(why.problem(), FileResult::Problem::kSystem);
  EXPECT_FALSE(why.detail().empty());
  // Searching backwards from position 0 can match only at the start, so npos means the text
  // doesn't begin with "error ".
  EXPECT_EQ(why.detail().rfind(u"error ", 0), std::u16string::npos) << why.detail().size();
}

// Two spellings of one file to come, in any case, are one output; the longest name a folder
// takes is a name a table may have.
TEST(WindowsTextFiles, OutputsToComeAndLongNames) {
  TempDir dir;
  WindowsTextFiles files;
  const std::u16string folder = P(dir, "");
  // Neither file exists, so there is no volume and index to compare; the answer has to come from
  // the resolved names, ignoring case.
  EXPECT_TRUE(files.SameTarget(folder + u"x.svg", folder + u".\\X.SVG"));
  EXPECT_TRUE(files.SameTarget(folder + u"x.svg", folder + u"sub\\..\\x.svg"));
  EXPECT_FALSE(files.SameTarget(folder + u"x.svg", folder + u"y.svg"));
  // 255 units is the limit for one name, so a temporary name made by adding to the full target
  // name would be too long to create.
  const std::u16string longest(255, u'a');  // (wine keeps names in UTF-8: ASCII fits both)
  ASSERT_TRUE(files.ReplaceFile(folder + longest, "TABLE"));
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(WindowsTextFiles, LeftoversOfKilledRunsAreRemovedByTheNextTable) {
  TempDir dir;
  // Only a numeric tail marks a leftover: "123" qualifies and "12x" doesn't, so the second file
  // must survive.
  dir.Write(".goutput.txt.kelvora-123", "partial");
  dir.Write(".goutput.txt.kelvora-12x", "mine");
  dir.Write("notes.txt", "mine");
  WindowsTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "goutput.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"NEW");
  ASSERT_TRUE(writer->Commit());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ".goutput.txt.kelvora-123"));
  EXPECT_EQ(dir.Read(".goutput.txt.kelvora-12x"), "mine");
  EXPECT_EQ(dir.Read("notes.txt"), "mine");
  EXPECT_EQ(dir.Read("goutput.txt"), "NEW");
}

}  // namespace
}  // namespace kelvora
