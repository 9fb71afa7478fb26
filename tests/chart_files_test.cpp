#include "chart/chart_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/native_text_files.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "platform/posix_temp_file.h"
#endif

namespace kelvora {
namespace {

std::filesystem::path In(const testing::TempDir& dir, const char16_t* name) {
  return dir.path() / std::filesystem::path(std::u16string(name));
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t FilesIn(const testing::TempDir& dir) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++count;
  }
  return count;
}

// Given the run's files, a picture is kept off every file the run read, on every system.
TEST(NativeChartFiles, APictureNeverReplacesAFileTheRunRead) {
  testing::TempDir dir;
  dir.Write("logs/1.dat", "LOG");
  NativeTextFiles run;
  const std::u16string log = (dir.path() / "logs" / "1.dat").u16string();
  ASSERT_TRUE(run.OpenTextFile(log));
  NativeChartFiles pictures(run);
  const FileResult written = pictures.Replace(log, "<svg/>");
  EXPECT_EQ(written.problem(), FileResult::Problem::kReadInThisRun);
  EXPECT_EQ(dir.Read("logs/1.dat"), "LOG");
  EXPECT_TRUE(pictures.Replace((dir.path() / "c.svg").u16string(), "<svg/>"));
}

TEST(NativeChartFiles, WritesAndReplacesWholeFiles) {
  testing::TempDir dir;
  NativeChartFiles files;
  const std::filesystem::path path = In(dir, u"グラフ.svg");
  ASSERT_TRUE(files.Replace(path.u16string(), std::string("first\0bytes", 11)));
  EXPECT_EQ(Read(path), std::string("first\0bytes", 11));
  ASSERT_TRUE(files.Replace(path.u16string(), "second"));
  EXPECT_EQ(Read(path), "second");
  // A picture's bytes are kept as they are: no code page, no line breaks made CR LF.
  const std::string png("\x89PNG\r\n\x1a\n\0\n\xff\xfe", 13);
  ASSERT_TRUE(files.Replace(path.u16string(), png));
  EXPECT_EQ(Read(path), png);
  EXPECT_EQ(FilesIn(dir), 1u);  // nothing left beside it
}

TEST(NativeChartFiles, FailsWithoutLeavingAnything) {
  testing::TempDir dir;
  NativeChartFiles files;
  FileResult missing = files.Replace(In(dir, u"none").u16string() + u"/chart.png", "x");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.detail().empty());  // the system's reason, for the message
  std::filesystem::create_directory(In(dir, u"folder.png"));
  FileResult folder = files.Replace(In(dir, u"folder.png").u16string(), "x");
  EXPECT_FALSE(folder);
  EXPECT_FALSE(folder.detail().empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.png"));
  EXPECT_EQ(FilesIn(dir), 1u);
}

#ifndef _WIN32

int Mode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::u16string P(const testing::TempDir& dir, const std::string& name) {
  return std::filesystem::path(dir / name).u16string();
}

TEST(NativeChartFiles, APictureKeepsTheModeOfTheFileItReplacesButNoSetIdBits) {
  struct Case {
    int before;
    int after;
  };
  const Case cases[] = {{0600, 0600}, {0640, 0640}, {0444, 0444}, {04755, 0755}, {02750, 0750}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("chart.png", "OLD");
    ASSERT_EQ(::chmod((dir / "chart.png").c_str(), c.before), 0);
    NativeChartFiles files;
    ASSERT_TRUE(files.Replace(P(dir, "chart.png"), "NEW")) << std::oct << c.before;
    EXPECT_EQ(Mode(dir / "chart.png"), c.after) << std::oct << c.before;
    EXPECT_EQ(dir.Read("chart.png"), "NEW");
  }
  // A new picture gets the usual mode of a new file.
  testing::TempDir dir;
  const mode_t mask = ::umask(022);
  FileResult made = NativeChartFiles().Replace(P(dir, "new.svg"), "NEW");
  ::umask(mask);
  ASSERT_TRUE(made);
  EXPECT_EQ(Mode(dir / "new.svg"), 0644);
}

TEST(NativeChartFiles, ALinkedPictureWritesTheFileTheLinkPointsTo) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  dir.Write("pictures/real.svg", "OLD");
  fs::create_symlink("pictures/real.svg", dir / "chart.svg");
  fs::create_symlink("made.png", dir / "pictures/dangling.png");  // to a file not made yet
  NativeChartFiles files;

  ASSERT_TRUE(files.Replace(P(dir, "chart.svg"), "NEW"));
  EXPECT_TRUE(fs::is_symlink(dir / "chart.svg"));
  EXPECT_EQ(dir.Read("pictures/real.svg"), "NEW");

  ASSERT_TRUE(files.Replace(P(dir, "pictures/dangling.png"), "MADE"));
  EXPECT_TRUE(fs::is_symlink(dir / "pictures/dangling.png"));
  EXPECT_EQ(dir.Read("pictures/made.png"), "MADE");
  EXPECT_EQ(dir.Count(), 2u);  // the link and the folder
}

// The disk refuses the picture half-way (a file size limit, with SIGXFSZ ignored so that the
// write fails instead of the process): the old picture stays and no temporary file is left.
TEST(NativeChartFiles, AWriteTheDiskRefusesKeepsTheOldPicture) {
  testing::TempDir dir;
  dir.Write("chart.png", "OLD");
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 16 * 1024;
  void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  FileResult written = NativeChartFiles().Replace(P(dir, "chart.png"), std::string(64 * 1024, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(written.detail(), u"File too large");
  EXPECT_EQ(dir.Read("chart.png"), "OLD");
  EXPECT_EQ(dir.Count(), 1u);
}

// Every run clears the leftovers of killed runs from its folder while other runs may be writing
// there: a picture being written is held as the table's temporary file is, so it is never taken
// for a leftover.
TEST(NativeChartFiles, APictureBeingWrittenIsNotClearedByAnotherRun) {
  testing::TempDir dir;
  std::atomic<bool> done{false};
  std::thread otherRun([&] {
    while (!done.load()) RemoveLeftoverTemps(dir.path().string());
  });
  NativeChartFiles files;
  int failed = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string bytes(64 * 1024, static_cast<char>('a' + i % 26));
    if (!files.Replace(P(dir, "chart.png"), bytes) || dir.Read("chart.png") != bytes) ++failed;
  }
  done.store(true);
  otherRun.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(dir.Count(), 1u);
}

#endif

}  // namespace
}  // namespace kelvora
