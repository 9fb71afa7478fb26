#include "platform/posix_text_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/log_path.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::TempDir;
using testing::U;

std::u16string P(const TempDir& dir, const std::string& name) {
  return U(dir / name);
}

int Mode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST(PosixTextFiles, WritesCp932WithCrLfAndReadsItBack) {
  TempDir dir;
  PosixTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "表.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"Charactor\t春野");
  writer->WriteLine();
  EXPECT_FALSE(files.FileExists(P(dir, "表.txt")));  // nothing is in place before Commit
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(dir.Read("表.txt"), "Charactor\t\x8F\x74\x96\xEC\r\n");
  EXPECT_EQ(dir.Count(), 1u);

  auto reader = files.OpenTextFile(P(dir, "表.txt"));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), u"Charactor\t春野");
  EXPECT_TRUE(reader->AtEndOfStream());
  EXPECT_TRUE(reader->ok());
}

TEST(PosixTextFiles, WriterDroppedWithoutCommitLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  PosixTextFiles files;
  {
    auto writer = files.CreateTextFile(P(dir, "goutput.txt"));
    ASSERT_TRUE(writer);
    writer->Write(u"NEW");
    EXPECT_EQ(dir.Count(), 1u);  // nothing is on disk until Commit
  }
  EXPECT_EQ(dir.Read("goutput.txt"), "OLD");
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(PosixTextFiles, ReplacedTableKeepsItsPermissions) {
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  ::chmod((dir / "goutput.txt").c_str(), 0640);
  PosixTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "goutput.txt"));
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(Mode(dir / "goutput.txt"), 0640);

  mode_t mask = ::umask(022);
  auto fresh = files.CreateTextFile(P(dir, "new.txt"));
  ASSERT_TRUE(fresh && fresh->Commit());
  ::umask(mask);
  EXPECT_EQ(Mode(dir / "new.txt"), 0644);
}

TEST(PosixTextFiles, ALinkAtTheTargetIsFollowed) {
  TempDir dir;
  dir.Write("real.txt", "OLD");
  std::filesystem::create_symlink(dir / "real.txt", dir / "link.txt");
  PosixTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "link.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"NEW");
  ASSERT_TRUE(writer->Commit());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(dir.Read("real.txt"), "NEW");
}

TEST(PosixTextFiles, FoldersAreNoFiles) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  PosixTextFiles files;
  EXPECT_FALSE(files.FileExists(P(dir, "sub")));
  EXPECT_FALSE(files.FileExists(P(dir, "missing")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "sub")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "missing")));
  EXPECT_FALSE(files.CreateTextFile(P(dir, "sub")));
  EXPECT_FALSE(files.CreateTextFile(P(dir, "missing/table.txt")));
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(PosixTextFiles, SameFileByIdentity) {
  TempDir dir;
  dir.Write("a.txt", "x");
  dir.Write("b.txt", "x");
  std::filesystem::create_hard_link(dir / "a.txt", dir / "hard.txt");
  std::filesystem::create_symlink(dir / "a.txt", dir / "soft.txt");
  PosixTextFiles files;
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "a.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "hard.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "soft.txt"), P(dir, "a.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), U(dir.path().string() + "/./a.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "b.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "missing.txt")));
}

// A user's path is used as given: "\" is part of a name. Only the run's own log paths take it
// as the separator, through LogPathForSystem.
TEST(PosixTextFiles, ABackslashIsAnOrdinaryCharacterOfAName) {
  TempDir dir;
  dir.Write("sub/t.txt", "OTHER");
  dir.Write("logs/1.dat", "a<>b\r\n");
  PosixTextFiles files;
  const std::u16string literal = P(dir, "sub") + u"\\t.txt";
  EXPECT_EQ(files.FileExists(literal).problem(), FileResult::Problem::kMissing);
  auto writer = files.CreateTextFile(literal);
  ASSERT_TRUE(writer);
  writer->Write(u"NEW");
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(dir.Read("sub\\t.txt"), "NEW");
  EXPECT_EQ(dir.Read("sub/t.txt"), "OTHER");

  const std::u16string log = LogPathForSystem(P(dir, "logs") + u"\\1.dat");
  EXPECT_EQ(log, P(dir, "logs/1.dat"));
  auto reader = files.OpenTextFile(log);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), u"a<>b");
}

TEST(PosixTextFiles, UnreadableFileCannotBeOpened) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can read any file";
  TempDir dir;
  dir.Write("locked.dat", "a<>b\r\n");
  ::chmod((dir / "locked.dat").c_str(), 0);
  PosixTextFiles files;
  EXPECT_TRUE(files.FileExists(P(dir, "locked.dat")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "locked.dat")));
}

TEST(PosixTextFiles, UnwritableFolderCannotTakeATable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
  TempDir dir;
  std::filesystem::create_directory(dir / "ro");
  ::chmod((dir / "ro").c_str(), 0555);
  PosixTextFiles files;
  EXPECT_FALSE(files.CreateTextFile(P(dir, "ro/goutput.txt")));
}

}  // namespace
}  // namespace kelvora
