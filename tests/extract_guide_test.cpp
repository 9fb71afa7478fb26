// Every text a vote extraction can stop with, and every usage error of its options, is explained
// in the Japanese guide as the first cell of a table row, "| text |", with "…" for the part that
// differs from run to run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "extract/extract_messages.h"
#include "platform/utf8.h"
#include "support/memory_text_files.h"

namespace kelvora {
namespace {

// A path that cannot be opened yields an empty string, not an error; the emptiness check in the
// first test turns that into one clear failure. Binary mode keeps the bytes unchanged for the
// byte-by-byte searches.
std::string Guide() {
  std::ifstream file(KELVORA_GUIDE_PATH, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Without a line feed, find gives npos and substr returns the whole text, so one-line messages
// pass through unchanged.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Swaps the first occurrence of `varying` for "…". An empty `varying`, or one the line does not
// contain, leaves the line as it is.
std::string AsInGuide(std::string line, const std::string& varying) {
  const std::size_t at = varying.empty() ? std::string::npos : line.find(varying);
  return at == std::string::npos ? line : line.replace(at, varying.size(), "…");
}

TEST(ExtractGuide, ExplainsEveryMessageOfTheExtraction) {
  using namespace extract;
  const std::u16string path = u"skeleton.txt";
  const std::u16string messages[] = {
      EmptyName(path, 4, u"■キャラクター"),
      SameName(path, 5, u"■キャラクター春野", 4),
      AliasTaken(path, 5, u"別名：はる", u"はる", u"秋月"),
      AliasBeforeCharacter(path, 4, u"別名：はる"),
      AliasWithComma(path, 5, u"別名：はる, あき"),
      ForeignLog(u"logs\\1.dat", u"1", 10, 0, true),
      NoPollDate(),
      EmptyMarker(),
      BadPollDate(u"2026/1/18"),
      BadCodePattern(u"[a"),
      CannotWriteList(u"list.tsv", u""),
      ListIsAnInput(u"list.tsv"),
  };
  const std::string guide = Guide();
  ASSERT_FALSE(guide.empty());
  for (const std::u16string& message : messages) {
    const std::string line = FirstLine(ToUtf8(message));
    // The cell borders are part of the search, so text that merely sits inside a longer cell does
    // not match.
    EXPECT_NE(guide.find("| " + line + " |"), std::string::npos) << line;
  }
}

TEST(ExtractGuide, ExplainsEveryUsageErrorOfItsOptions) {
  // `varying` is the piece of the error's first line that comes from the arguments; empty means
  // the guide must hold the line word for word.
  struct Case {
    std::vector<std::string> args;
    std::string varying;
  };
  const Case cases[] = {
      {{"--per-post", "2"}, "--per-post"},
      {{"--extract", "o", "--per-post", "0"}, "0"},
      {{"--extract", "o", "--open", "x"}, "x"},
      {{"--extract", "o", "--close", "x"}, "x"},
      {{"--extract", "o", "--open", "2:00:00", "--close", "1:00:00"}, ""},
      {{"--extract", "o", "--markers", "x"}, "x"},
      {{"--extract", "o", "--code", "[x"}, "[x"},
      {{"--extract", "o", "--revote", "x"}, "x"},
      {{"--extract", "o", "a", "b"}, "b"},
      {{"--extract", "o", "--votes", "v.tsv"}, ""},
      {{"--extract", "o", "--ranking", "-"}, ""},
      {{"--extract", "o", "--extract", "p"}, "p"},
      {{"--extract", "o", "--strict=yes"}, ""},
  };
  const std::string guide = Guide();
  for (const Case& c : cases) {
    // Fresh files and streams keep one case's error text out of the next, since FirstLine reads
    // err from its start.
    MemoryTextFiles files;
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err, false, u"/poll", files};
    EXPECT_EQ(RunCli(c.args, context), kExitUsage);
    const std::string line = AsInGuide(FirstLine(err.str()), c.varying);
    EXPECT_NE(guide.find("| " + line + " |"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kelvora
