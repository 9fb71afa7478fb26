/*
 * Checks how a reader opened from the in-memory file store cuts bytes into lines. One helper reads
 * whole lines, which come back decoded as UTF-16; the other reads each line as a series of raw
 * byte pieces of limited size. Both store the bytes as a single file and read until AtEndOfStream,
 * so the tests compare plain vectors.
 */
#include <gtest/gtest.h>

#include "support/memory_text_files.h"

namespace kelvora {
namespace {

std::vector<std::u16string> ReadAll(const std::string& bytes) {
  MemoryTextFiles files;
  files.Put(u"f", bytes);
  auto reader = files.OpenTextFile(u"f");
  std::vector<std::u16string> lines;
  while (!reader->AtEndOfStream()) lines.push_back(reader->ReadLine());
  // Checked after the loop, as a failed read also ends it; a test that expects a failure needs its
  // own loop.
  EXPECT_TRUE(reader->ok());
  return lines;
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::u16string> lines;
};
void PrintTo(const LinesCase& c, std::ostream* os) {
  *os << c.name;
}

class LineBreakTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineBreakTest, SplitsLines) {
  EXPECT_EQ(ReadAll(GetParam().bytes), GetParam().lines);
}

// A break ends a line and does not start another, so "" gives no line and "\r\n" gives one empty
// line. In MixedBreaks, CR LF ends "a", the next LF ends an empty line, and the second CR after
// "b" ends another. A lead byte just before a break must not swallow the CR as its second byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(LinesCase{"Empty", "", {}}, LinesCase{"NoFinalBreak", "a\nb", {u"a", u"b"}},
                      LinesCase{"FinalBreakStartsNoLine", "a\nb\n", {u"a", u"b"}},
                      LinesCase{"CrLf", "a\r\nb\r\n", {u"a", u"b"}},
                      LinesCase{"LoneCr", "a\rb\r", {u"a", u"b"}},
                      LinesCase{"MixedBreaks", "a\r\n\nb\r\rc", {u"a", u"", u"b", u"", u"c"}},
                      LinesCase{"LfCrIsTwoBreaks", "a\n\rb", {u"a", u"", u"b"}},
                      LinesCase{"OnlyABreak", "\r\n", {u""}},
                      LinesCase{"EmptyLastLine", "a\r\n\r\n", {u"a", u""}},
                      LinesCase{"LeadByteBeforeBreak", "\x82\r\n\x82\xA0", {u"\uFFFD", u"あ"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineReader, CrLfAcrossReadBlocksIsOneBreak) {
  // The reader fills 64 KiB at a time: put the CR last in one block, the LF first in the next.
  for (std::size_t length : {65535u, 65534u, 65536u, 131071u}) {
    // With 65535 the CR is byte 65535, counted from 0, and the LF opens the next block; 131071
    // does the same one block later. 65534 fits both in the first block, 65536 puts both in the
    // second.
    std::string first(length, 'x');
    auto lines = ReadAll(first + "\r\ny\r\n");
    ASSERT_EQ(lines.size(), 2u) << length;
    EXPECT_EQ(lines[0].size(), length);
    EXPECT_EQ(lines[1], u"y");
  }
}

TEST(LineReader, ReadErrorIsReported) {
  MemoryTextFiles files;
  files.Put(u"f", "a\nb\nc\n");
  // Two bytes are "a" and its break, so one line is complete before the failure.
  files.FailReadAfter(u"f", 2);
  auto reader = files.OpenTextFile(u"f");
  std::vector<std::u16string> lines;
  while (!reader->AtEndOfStream()) lines.push_back(reader->ReadLine());
  EXPECT_FALSE(reader->ok());
  EXPECT_EQ(lines, std::vector<std::u16string>{u"a"});
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// Reads every line in pieces of at most `limit` bytes: the pieces of each line, in order.
std::vector<std::vector<std::string>> Pieces(const std::string& bytes, std::size_t limit) {
  MemoryTextFiles files;
  files.Put(u"f", bytes);
  auto reader = files.OpenTextFile(u"f");
  std::vector<std::vector<std::string>> lines;
  while (!reader->AtEndOfStream()) {
    std::vector<std::string>& pieces = lines.emplace_back();
    // Runs at least once, so an empty line still yields one empty piece.
    for (bool ends = false; !ends;) {
      std::string_view piece = reader->ReadLinePiece(limit, ends);
      EXPECT_LE(piece.size(), limit);
      pieces.emplace_back(piece);
    }
  }
  return lines;
}

TEST(LineReader, LongLinesComeInPiecesThatMakeTheLine) {
  using Lines = std::vector<std::vector<std::string>>;
  EXPECT_EQ(Pieces("abcdefg\r\nhi\n\nj", 3), (Lines{{"abc", "def", "g"}, {"hi"}, {""}, {"j"}}));
  EXPECT_EQ(Pieces("abc\r\nd", 3), (Lines{{"abc", ""}, {"d"}}));  // the break after a full piece
  // The end of the file behaves like a break here: "cd" fills the limit, so an empty piece ends
  // it.
  EXPECT_EQ(Pieces("ab\rcd", 2), (Lines{{"ab", ""}, {"cd", ""}}));
  // Lines longer than a read block, with the CR LF cut between two blocks.
  for (std::size_t length : {65535u, 65536u, 200000u}) {
    const Lines lines = Pieces(std::string(length, 'x') + "\r\ny", 70000);
    ASSERT_EQ(lines.size(), 2u) << length;
    std::string first;
    // Joined before comparing, so the test does not depend on where the reader cuts.
    for (const std::string& piece : lines[0]) first += piece;
    EXPECT_EQ(first, std::string(length, 'x'));
    EXPECT_EQ(lines[1], std::vector<std::string>{"y"});
  }
}

}  // namespace
}  // namespace kelvora
