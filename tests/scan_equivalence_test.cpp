// Timing a log's lines straight from their bytes must give exactly what decoding them first
// gives: line by line on generated polls and on hostile lines, and table byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "logs/post_time.h"
#include "platform/cp932.h"
#include "platform/native_text_files.h"
#include "platform/utf8.h"
#include "poll_generator.h"
#include "run/run_line_scan.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using testing::RecordingWindow;
using testing::TempDir;

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(ScanEquivalence, EveryGeneratedLineHasTheSameTime) {
  TempDir dir;
  bench::WritePoll(dir.path(), 5, 2000, 1, 1);
  std::size_t lines = 0;
  for (const auto& log : std::filesystem::directory_iterator(dir.path() / "logs")) {
    for (const std::string& line : Lines(log.path())) {
      ASSERT_EQ(PostTimeOfBytes(line), PostTime(DecodeCp932(line))) << line;
      ++lines;
    }
  }
  EXPECT_EQ(lines, 10000u);
}

TEST(ScanEquivalence, EveryGeneratedLineWithHundredthsHasTheSameTime) {
  TempDir dir;
  bench::PollShape shape;
  shape.logs = 5;
  shape.lines = 2000;
  shape.characters = 1;
  shape.votes = 1;
  shape.centiseconds = true;
  bench::WritePoll(dir.path(), shape);
  std::size_t hundredths = 0;
  for (const auto& log : std::filesystem::directory_iterator(dir.path() / "logs")) {
    for (const std::string& line : Lines(log.path())) {
      ASSERT_EQ(PostTimeOfBytes(line), PostTime(DecodeCp932(line))) << line;
      hundredths += line.find(" ID:") != std::string::npos && line[line.find(" ID:") - 3] == '.';
    }
  }
  EXPECT_GT(hundredths, 9000u);
}

TEST(ScanEquivalence, HostileLinesHaveTheSameTime) {
  // Every way the bytes path could lose its place: stray lead bytes before the ASCII it looks
  // for, "削除" split or hidden behind a lead byte, trail bytes that look like the lead of "削".
  const std::string del = EncodeCp932(u"削除");
  const std::string pieces[] = {"<>",       "<",    ">",    ":",          " ",
                                "\t",       "1",    "12",   "5.5",        "-",
                                "+",        ".",    "\x82", "\x8D",       "\xED",
                                "\x8F",     "\x9C", del,    "\x82" + del, del.substr(0, 3),
                                "\x82\xA0", "e9",   "\xFF", "\x81\x40",   std::string(1, '\0')};
  std::uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  for (int round = 0; round < 200000; ++round) {
    std::string line;
    int length = static_cast<int>(next() % 24);
    for (int k = 0; k < length; ++k) line += pieces[next() % std::size(pieces)];
    ASSERT_EQ(PostTimeOfBytes(line), PostTime(DecodeCp932(line))) << round;
  }
}

TEST(ScanEquivalence, BothWaysWriteTheSameTable) {
  TempDir dir;
  bench::WritePoll(dir.path(), 20, 1000, 30, 200);
  NativeTextFiles files;
  std::string tables[2];
  for (LineScan scan : {LineScan::kBytes, LineScan::kDecoded}) {
    RecordingWindow window;
    const std::u16string output = FromUtf8(dir / "goutput.txt");
    std::filesystem::remove(dir / "goutput.txt");
    ASSERT_EQ(RunWithLineScan(scan, FromUtf8(dir / "graphbase.txt"), output, window, files).outcome,
              RunOutcome::kFinished);
    tables[scan == LineScan::kDecoded] = dir.Read("goutput.txt");
  }
  EXPECT_EQ(tables[0], tables[1]);
  EXPECT_EQ(std::count(tables[0].begin(), tables[0].end(), '\n'), 25);
}

}  // namespace
}  // namespace kelvora
