// The bundled extraction example (examples/extract): kelvora-cli --extract on its skeleton and
// two logs writes the golden control file byte for byte, the run on that file gives the golden
// table, and the check finds none of the faults an unedited generated file cannot have.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "check/check_run.h"
#include "check/per_post.h"
#include "cli/cli.h"
#include "platform/cp932.h"
#include "platform/utf8.h"
#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/recording_window.h"

namespace kelvora {
namespace {

// Binary mode keeps CR LF as it is for the byte comparisons. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the example's inputs into an in-memory store, so a run writes its output there and the
// files on disk are only read. GoogleTest builds a new fixture for each test, so outputs do not
// carry over.
class ExtractExample : public ::testing::Test {
 protected:
  ExtractExample() {
    const std::filesystem::path dir = std::filesystem::path(KELVORA_EXAMPLES_DIR) / "extract";
    files.Put(u"skeleton.txt", ReadBytes(dir / "skeleton.txt"));
    for (const char* key : {"1768662000", "1768705200"}) {
      // Widens the key by copying exactly ten characters; a key of another length needs another
      // number here.
      files.Put(u"logs/" + std::u16string(key, key + 10) + u".dat",
                ReadBytes(dir / "logs" / (std::string(key) + ".dat")));
    }
    golden = dir / "expected";
  }

  // Runs the command line in process with empty standard input, so a question gets no answer. The
  // program name is left out of args. err is replaced on each call and so holds the messages of
  // the latest one.
  int Cli(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::istringstream in;
    std::ostringstream stdoutText, stderrText;
    CliContext context{in, stdoutText, stderrText, false, u"/poll", files};
    const int status = RunCli(args, context);
    if (out) *out = stdoutText.str();
    err = stderrText.str();
    return status;
  }

  MemoryTextFiles files;
  std::filesystem::path golden;
  std::string err;
};

TEST_F(ExtractExample, WritesTheGoldenFileAndTheRunOnItTheGoldenTable) {
  // Has to be an ASSERT, because the lines below dereference what Get returns for files this run
  // writes.
  ASSERT_EQ(Cli({"--extract", "graphbase.txt", "--extract-list", "list.tsv", "skeleton.txt"}),
            kExitFinished)
      << err;
  EXPECT_EQ(*files.Get(u"graphbase.txt"), ReadBytes(golden / "graphbase.txt"));
  EXPECT_EQ(*files.Get(u"list.tsv"), ReadBytes(golden / "list.tsv"));
  EXPECT_NE(err.find("投票日: 2026/01/18\n"), std::string::npos) << err;
  EXPECT_NE(err.find("数えた票: 12\n"), std::string::npos) << err;

  testing::RecordingWindow window;
  RunOptions options;
  options.keepVotes = true;
  // The qualified name is needed: inside a TEST_F body plain Run would find the member function of
  // testing::Test.
  const RunResult run = kelvora::Run(u"graphbase.txt", u"goutput.txt", window, files, options);
  ASSERT_EQ(run.outcome, RunOutcome::kFinished);
  EXPECT_EQ(*files.Get(u"goutput.txt"), ReadBytes(golden / "goutput.txt"));

  const check::PollCheck poll = check::CheckRun(
      run, files, {std::nullopt, check::PerPostOfControlFile(files, u"graphbase.txt")});
  for (const check::Finding& finding : poll.result.findings) {
    using check::Kind;
    // A review line lists a post without ", " on purpose: it is no 末尾の票.
    for (const Kind never :
         {Kind::kUnlistedKey, Kind::kPastEnd, Kind::kNoTime, Kind::kDate, Kind::kPastDeadline,
          Kind::kSamePost, Kind::kSameId, Kind::kTrailingVote, Kind::kVoteLineForm}) {
      EXPECT_NE(finding.kind, never) << finding.line;
    }
  }
}

TEST_F(ExtractExample, TheSameRowsGoToStdoutAsUtf8) {
  std::string out;
  ASSERT_EQ(Cli({"--extract", "graphbase.txt", "--extract-list", "-", "skeleton.txt"}, &out),
            kExitFinished);
  std::string expected = ReadBytes(golden / "list.tsv");
  std::string utf8;
  // Turns the golden rows from code page 932 with CR LF into UTF-8 with LF, the form expected on
  // stdout. For "ab\r\ncd\r\n" end is 2, then 6, and the search from 8 ends the loop; text after
  // the last CR LF would be left out.
  for (std::size_t at = 0, end; (end = expected.find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    utf8 += ToUtf8(DecodeCp932(std::string_view(expected).substr(at, end - at))) + "\n";
  }
  EXPECT_EQ(out, utf8);
}

struct UsageCase {
  std::vector<std::string> args;
  std::string problem;
};

TEST_F(ExtractExample, UsageErrorsNameTheOption) {
  // Several values sit just outside what is accepted: 0 for a range from 1, 24:00:00 past
  // 23:59:59, month 13. Other options are valid by themselves and fail only together, such as an
  // --open time after --close.
  const UsageCase cases[] = {
      {{"--per-post", "2", "skeleton.txt"}, "--per-post は --extract OUT と一緒に使います"},
      {{"--strict"}, "--strict は --extract OUT と一緒に使います"},
      {{"--extract"}, "--extract には値が必要です"},
      {{"--extract", "o", "--per-post", "0"},
       "--per-post には 1 から 32767 の数を指定してください: 0"},
      {{"--extract", "o", "--open", "1:0:00"},
       "--open は H:MM:SS (0:00:00 から 23:59:59) の形で指定してください: 1:0:00"},
      {{"--extract", "o", "--close", "24:00:00"}, "--close は H:MM:SS"},
      {{"--extract", "o", "--open", "2:00:00", "--close", "1:00:00"},
       "--open の時刻が --close より後です"},
      {{"--extract", "o", "--markers", "<<"},
       "--markers はスペースなしの 開き,閉じ の形で指定してください: <<"},
      {{"--extract", "o", "--code", "[a"}, "--code の正規表現が正しくありません: [a"},
      {{"--extract", "o", "--revote", "last"},
       "--revote には first か superset を指定してください: last"},
      {{"--extract", "o", "--poll-date", "2026/13/01"},
       "--poll-date は YYYY/MM/DD の形で指定してください: 2026/13/01"},
      {{"--extract", "o", "in", "out"}, "--extract のときのファイルは INPUT (雛形) だけです: out"},
      {{"--extract", "o", "--report", "r.tsv"},
       "--extract と検票のオプションは一緒に指定できません"},
      {{"--extract", "o", "--chart", "c.svg"},
       "--extract とグラフ・順位のオプションは一緒に指定できません"},
      {{"--extract=o", "--extract", "p"}, "--extract が 2 つあります: p"},
  };
  for (const UsageCase& c : cases) {
    EXPECT_EQ(Cli(c.args), kExitUsage) << c.problem;
    // rfind from position 0 can match only at the start, so problem may be just the beginning of
    // the message, as in the --close case.
    EXPECT_EQ(err.rfind("kelvora-cli: " + c.problem, 0), 0u) << err;
  }
}

// The order matters: without --yes the existing file is kept as "old", and the second call then
// replaces it. 2026/1/18 is the day the first test finds without the option, so the same golden
// bytes are expected.
TEST_F(ExtractExample, ExitStatusesAsForARun) {
  files.Put(u"graphbase.txt", "old");
  EXPECT_EQ(Cli({"--extract", "graphbase.txt", "skeleton.txt"}), kExitDeclined);
  EXPECT_EQ(*files.Get(u"graphbase.txt"), "old");
  EXPECT_EQ(
      Cli({"--yes", "--extract", "graphbase.txt", "--poll-date", "2026/1/18", "skeleton.txt"}),
      kExitFinished);
  EXPECT_EQ(*files.Get(u"graphbase.txt"), ReadBytes(golden / "graphbase.txt"));
  EXPECT_EQ(Cli({"--extract", "o.txt", "none.txt"}), kExitStopped);
  EXPECT_EQ(err, "Input file が存在しません\n");
}

}  // namespace
}  // namespace kelvora
