#include "platform/windows_text_files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kelvora {
namespace {

using testing::TempDir;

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
  EXPECT_EQ(dir.Read("table.txt"), "Charactor\t\x8F\x74\x96\xEC\r\n");
  EXPECT_EQ(dir.Count(), 1u);
  auto reader = files.OpenTextFile(P(dir, "table.txt"));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), u"Charactor\t春野");
  EXPECT_TRUE(reader->AtEndOfStream());
}

TEST(WindowsTextFiles, ReplacesAnExistingTableAndDropsUncommittedOnes) {
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  WindowsTextFiles files;
  {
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
  EXPECT_FALSE(files.CreateTextFile(P(dir, "missing\\table.txt")));
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(WindowsTextFiles, SameFileByVolumeAndIndex) {
  TempDir dir;
  dir.Write("a.txt", "x");
  dir.Write("b.txt", "x");
  std::filesystem::create_hard_link(dir.path() / "a.txt", dir.path() / "hard.txt");
  WindowsTextFiles files;
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "a.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "hard.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, ".\\a.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "b.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "missing.txt")));
}

}  // namespace
}  // namespace kelvora
