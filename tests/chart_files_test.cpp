#include "chart/chart_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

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

TEST(NativeChartFiles, WritesAndReplacesWholeFiles) {
  testing::TempDir dir;
  NativeChartFiles files;
  const std::filesystem::path path = In(dir, u"グラフ.svg");
  ASSERT_TRUE(files.Replace(path.u16string(), std::string("first\0bytes", 11)));
  EXPECT_EQ(Read(path), std::string("first\0bytes", 11));
  ASSERT_TRUE(files.Replace(path.u16string(), "second"));
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(FilesIn(dir), 1u);  // nothing left beside it
}

TEST(NativeChartFiles, FailsWithoutLeavingAnything) {
  testing::TempDir dir;
  NativeChartFiles files;
  EXPECT_FALSE(files.Replace(In(dir, u"none").u16string() + u"/chart.png", "x"));
  std::filesystem::create_directory(In(dir, u"folder.png"));
  EXPECT_FALSE(files.Replace(In(dir, u"folder.png").u16string(), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.png"));
  EXPECT_EQ(FilesIn(dir), 1u);
}

}  // namespace
}  // namespace kelvora
