// The check on real runs: small polls through Run with every vote kept, the findings they give,
// and the table, which must be byte for byte the table of the same run without the check.

#include "check/check_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli.h"
#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora::check {
namespace {

using kelvora::testing::File;
using kelvora::testing::RecordingWindow;
using kelvora::testing::Utf8;

// One log line with `field` as its third part, where a vote's date and clock are read from; the
// other parts are filler.
std::string Field(const std::string& field) {
  return "名無しさん<>sage<>" + field + "<>本文<>";
}

struct RunCase {
  const char* name;
  std::vector<std::string> control;  // from the key line on; the folder is "logs"
  std::vector<std::pair<std::string, std::vector<std::string>>> logs;
  std::vector<std::string> findings;  // "種類 票", or the character or key when about no vote
};
// googletest finds this through the namespace of RunCase and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

// Puts the lines the control file needs around those of the case: folder and title first, 以上 last.
// The log of key "1" goes to logs/1.dat. There is no goutput.txt yet, so a run has nothing to
// overwrite.
MemoryTextFiles FilesOf(const RunCase& c) {
  MemoryTextFiles files;
  std::vector<std::string> control = {"logs", "タイトル"};
  control.insert(control.end(), c.control.begin(), c.control.end());
  control.push_back("以上");
  files.Put(u"graphbase.txt", File(control));
  for (const auto& [key, lines] : c.logs)
    files.Put(u"logs/" + FromUtf8(key) + u".dat", File(lines));
  return files;
}

// A finding is named by the most exact thing it has: its vote, else its character, else its key. A
// vote past the end gives "ログの範囲外 1-7", a repeated key "重複したキー 1".
std::vector<std::string> Brief(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) {
    const std::u16string& what = !f.vote.empty()        ? f.vote
                                 : !f.character.empty() ? f.character
                                                        : f.key;
    out.push_back(Utf8(KindName(f.kind)) + " " + Utf8(what));
  }
  return out;
}

class CheckRunTest : public ::testing::TestWithParam<RunCase> {};

// The two runs get separate copies of the files, so the second table cannot be a leftover of the
// first. CheckRun comes before the comparison, so a check that touched the table would show as
// well.
TEST_P(CheckRunTest, FindingsOfTheRunAndTheSameTable) {
  MemoryTextFiles plain = FilesOf(GetParam());
  RecordingWindow plainWindow;
  const RunResult without = kelvora::Run(u"graphbase.txt", u"goutput.txt", plainWindow, plain);
  ASSERT_EQ(without.outcome, RunOutcome::kFinished) << Utf8(plainWindow.messages.at(0));

  MemoryTextFiles files = FilesOf(GetParam());
  RecordingWindow window;
  RunOptions options;
  options.keepVotes = true;
  const RunResult with = kelvora::Run(u"graphbase.txt", u"goutput.txt", window, files, options);
  ASSERT_EQ(with.outcome, RunOutcome::kFinished);
  const PollCheck check = CheckRun(with, files);
  EXPECT_EQ(Brief(check.result.findings), GetParam().findings);
  EXPECT_EQ(files.Get(u"goutput.txt"), plain.Get(u"goutput.txt"));
  EXPECT_EQ(window.status, plainWindow.status);
}

const std::string kAt12 = Field("2004/01/01(木) 12:00:00 ID:a");
const std::string kAt13 = Field("2004/01/01(木) 13:00:00 ID:b");

// Post numbers count from 0, so 1-0 is the first line of log 1. A vote can have two findings: 1-1
// in ClockForms has no space before its clock and also a day other than 2004/01/01. Repeats mark
// both votes, whether they name the same post or two posts with the same ID. An empty item ends a
// list, so the 1-1 behind it is reported as unread. The raw log puts a number first, which makes
// sage the third field and leaves no clock to read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckRunTest,
    ::testing::Values(
        RunCase{"Clean", {"1", "■キャラクターＡ", "1-0, 1-1, "}, {{"1", {kAt12, kAt13}}}, {}},
        RunCase{"UnlistedKeyAndPastEnd",
                {"1", "■キャラクターＡ", "1-0, 2-0, 1-7, "},
                {{"1", {kAt12}}},
                {"未登録のスレッド 2-0", "ログの範囲外 1-7"}},
        RunCase{"DeletedPosts",
                {"1", "■キャラクターＡ", "1-0, 1-1, 1-2, "},
                {{"1", {testing::DeletedPost(), Field("削除 12:00:00"), kAt12}}},
                {"時刻なし 1-0", "時刻なし 1-1"}},
        RunCase{"ClockForms",
                {"1", "■キャラクターＡ", "1-0, 1-1, 1-2, "},
                {{"1",
                  {Field("2004/01/01(木) NY:AN:NY.AN"), Field("2015/04/22(水)21:27:42 ID:c"),
                   Field("2004/01/01(木) 24:30:00")}}},
                {"時刻の形式 1-0", "時刻の形式 1-1", "日付 1-1", "時刻の形式 1-2"}},
        RunCase{"RoundingAndDeadline",
                {"1", "■キャラクターＡ", "1-0, 1-1, 1-2, 1-3, "},
                {{"1",
                  {Field("2004/01/01(木) 23:00:59.60"), Field("2004/01/01(木) 00:00:59.60"),
                   Field("2004/01/01(木) 23:30:00"), Field("2024/03/01(金) 09:21:35.07")}}},
                {"丸め 1-0", "丸め 1-1", "締切後 1-2", "日付 1-3"}},
        RunCase{"DuplicatesAndIds",
                {"1", "■キャラクターＡ", "1-0, 1-0, ", "■キャラクターＢ", "1-1, 1-2, "},
                {{"1", {kAt12, kAt13, Field("2004/01/01(木) 14:00:00 ID:b")}}},
                {"重複 1-0", "重複 1-0", "同一ID 1-1", "同一ID 1-2"}},
        RunCase{"EmptyVoteEndsTheList",
                {"1", "■キャラクターＡ", "1-0, , 1-1, "},
                {{"1", {kAt12, kAt13}}},
                {"読まれなかった票 1-1"}},
        RunCase{"SameNameAndSameKey",
                {"1 1", "■キャラクターＡ", "1-0, ", "■キャラクターＡ", "1-1, "},
                {{"1", {kAt12, kAt13}}},
                {"重複したキー 1", "同名のキャラクター Ａ", "同名のキャラクター Ａ"}},
        RunCase{"RawLogOfAnotherBoard",
                {"1", "■キャラクターＡ", "1-0, "},
                {{"1", {"1<>名無し<>sage<>2004/01/01(木) 12:00:00 ID:a<>本文<>"}}},
                {"ログの形式 1", "時刻なし 1-0"}}));

// A file that cannot be opened gives an empty string, not an error, which is why the golden report
// is asserted not to be empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bundled sample in memory, as the command line sees it from its folder.
class SampleCheckTest : public ::testing::Test {
 protected:
  // The bytes go in unchanged, under paths relative to the sample's folder. goutput.txt is left
  // out, so the first run in a test makes it.
  SampleCheckTest() {
    const std::string dir = KELVORA_EXAMPLES_DIR;
    files.Put(u"graphbase.txt", ReadFile(dir + "/graphbase.txt"));
    for (const char* key : {"1072915200", "1072969200", "1073001600"}) {
      files.Put(u"logs/" + FromUtf8(key) + u".dat", ReadFile(dir + "/logs/" + key + ".dat"));
    }
  }

  struct Outcome {
    int status;
    std::string out;
    std::string err;
  };
  // With the sample's paths after the arguments unless `alone`.
  Outcome Cli(std::vector<std::string> args, bool alone = false) {
    // {"--report", "r.tsv"} becomes --yes --report r.tsv graphbase.txt goutput.txt. With --yes, a
    // later run in the same test can replace the table of an earlier one, as they share `files`.
    args.insert(args.begin(), "--yes");
    if (!alone) args.insert(args.end(), {"graphbase.txt", "goutput.txt"});
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err, false, u"", files};
    const int status = RunCli(args, context);
    return {status, out.str(), err.str()};
  }

  MemoryTextFiles files;
};

TEST_F(SampleCheckTest, ReportIsTheGoldenFile) {
  const Outcome run = Cli({"--report", "report.tsv"});
  EXPECT_EQ(run.status, kExitFinished) << run.err;
  const std::string golden = ReadFile(std::string(KELVORA_EXAMPLES_DIR) + "/expected/report.tsv");
  ASSERT_FALSE(golden.empty());
  EXPECT_TRUE(files.Get(u"report.tsv") == golden);  // no dump of the whole report when not
  EXPECT_EQ(files.Get(u"goutput.txt"),
            ReadFile(std::string(KELVORA_EXAMPLES_DIR) + "/expected/goutput.txt"));
  EXPECT_EQ(run.out, "logs\n第3回 学園キャラクター人気投票 (2004/01/01)\n終了しました\n");
  for (const char* line : {"未登録のスレッド: 1\n", "ログの範囲外: 1\n", "時刻なし: 8\n",
                           "締切後: 5\n", "投票日: 2004/01/01\n"}) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
  }
}

TEST_F(SampleCheckTest, ReportOnStdoutIsUtf8AfterTheStatusLines) {
  const Outcome run = Cli({"--report", "-"});
  EXPECT_EQ(run.status, kExitFinished);
  // The report file is CP932 with CR LF, but on stdout it is UTF-8 with LF alone, so the golden
  // file is converted before the comparison.
  std::string golden =
      Utf8(DecodeCp932(ReadFile(std::string(KELVORA_EXAMPLES_DIR) + "/expected/report.tsv")));
  for (std::size_t at; (at = golden.find("\r\n")) != std::string::npos;) golden.erase(at, 1);
  EXPECT_EQ(run.out, "logs\n第3回 学園キャラクター人気投票 (2004/01/01)\n終了しました\n" + golden);
  // The 8 deleted posts, the vote past the end, the vote with the unlisted key.
  std::size_t deleted = 0;
  // The match includes the line break before the row, so the kind is found only in the first
  // column. Stepping on by one byte keeps the break that opens the next row.
  for (std::size_t at = 0; (at = run.out.find("\n時刻なし\t", at)) != std::string::npos; ++at) {
    ++deleted;
  }
  EXPECT_EQ(deleted, 8u);
  EXPECT_NE(run.out.find("\nログの範囲外\t冬木ゆき\t25\t1073001600-45\t"), std::string::npos);
  EXPECT_NE(run.out.find("\n未登録のスレッド\t夏目ひなた\t20\t1072800000-12\t"), std::string::npos);
}

TEST_F(SampleCheckTest, TableAndStatusAreTheSameWithEveryOption) {
  const Outcome plain = Cli({});
  const std::string table = *files.Get(u"goutput.txt");
  const std::vector<std::vector<std::string>> cases = {
      {"--report", "r.tsv"},
      {"--votes", "v.tsv"},
      {"--poll-date", "2004/01/02"},
      {"--report=r.tsv", "--votes=-"},
      {"--report", "-", "--votes", "v.tsv", "--poll-date=2004/1/1"}};
  for (const auto& args : cases) {
    const Outcome run = Cli(args);
    EXPECT_EQ(run.status, plain.status) << args[0];
    // A report or vote list sent to stdout follows the status lines, so only the beginning is
    // compared.
    EXPECT_EQ(run.out.substr(0, plain.out.size()), plain.out) << args[0];
    EXPECT_EQ(files.Get(u"goutput.txt"), table) << args[0];
  }
  EXPECT_TRUE(files.FileExists(u"r.tsv"));
  EXPECT_TRUE(files.FileExists(u"v.tsv"));
}

// The given day takes the place of the one found from the votes, so the votes of 2004/01/01 become
// the odd ones. 95 is the sample's 105 votes less the 8 with no clock, the 1 past the end and the
// 1 with an unlisted key.
TEST_F(SampleCheckTest, GivenPollDateMarksTheOtherDays) {
  const Outcome run = Cli({"--poll-date", "2004/01/02"});
  EXPECT_EQ(run.status, kExitFinished);
  EXPECT_NE(run.err.find("投票日: 2004/01/02\n"), std::string::npos);
  EXPECT_NE(run.err.find("日付: 95\n"), std::string::npos) << run.err;
}

TEST_F(SampleCheckTest, VotesFileHasEveryVote) {
  ASSERT_EQ(Cli({"--votes", "votes.tsv"}).status, kExitFinished);
  const std::string votes = Utf8(DecodeCp932(*files.Get(u"votes.tsv")));
  std::size_t rows = 0;
  for (char c : votes) rows += c == '\n';
  EXPECT_EQ(rows, 1u + 15 + 30 + 30 + 30);
  EXPECT_EQ(votes.rfind("キャラクター\t行\t票\tキー\t番号\t3番目の欄\t読んだ時刻\t最初の行\r\n", 0),
            0u);
  // A vote past the end has no third field to show, and it counts from the table's first row,
  // 0:00.
  EXPECT_NE(votes.find("\r\n冬木ゆき\t25\t1073001600-45\t1073001600\t45\t\t範囲外\t0:00\r\n"),
            std::string::npos);
  // A clock without seconds reads as 23:11:00. That is after the deadline, so no row counts the
  // vote and the last column says so.
  EXPECT_NE(votes.find("\t2004/01/01(木) 23:11 ID:8yPJaIpa\t23:11:00\tなし（締切後）\r\n"),
            std::string::npos);
}

TEST_F(SampleCheckTest, UsageErrorsOfTheCheckOptions) {
  const std::vector<std::string> cases[] = {{"--report"},
                                            {"--votes="},
                                            {"--poll-date", "2004-01-01"},
                                            {"--poll-date", "04/01/01"},
                                            {"--report", "-", "--votes", "-"},
                                            {"--votes=x.tsv", "--report", "x.tsv"}};
  for (const auto& args : cases) {
    // Run without the sample's paths, or a bare --report would take graphbase.txt as its value.
    const Outcome run = Cli(args, true);
    EXPECT_EQ(run.status, kExitUsage) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(files.FileExists(u"goutput.txt")) << args[0];
  }
}

TEST_F(SampleCheckTest, ReportThatCannotBeWrittenIsAFailure) {
  // The table is finished before the report is tried, so it stays although the exit status is
  // kExitStopped.
  files.FailCreate(u"locked.tsv");
  Outcome run = Cli({"--report", "locked.tsv"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_NE(run.err.find("検票の表を書き込めません\nファイル: locked.tsv\n"), std::string::npos);
  EXPECT_TRUE(files.FileExists(u"goutput.txt"));  // the run itself finished

  const std::string control = *files.Get(u"graphbase.txt");
  // The vote list may not go to a file of the run itself: it must be refused before the control
  // file is touched, which the copy taken above proves.
  run = Cli({"--votes", "graphbase.txt"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_NE(run.err.find("票の一覧を Input file か Output file に書くことはできません"),
            std::string::npos);
  EXPECT_EQ(files.Get(u"graphbase.txt"), control);
}

// RunCli is called directly because Cli would add --yes. goutput.txt already exists and the input
// is empty, so nothing agrees to replacing it; the run is declined, and no report or summary may
// follow.
TEST_F(SampleCheckTest, NoCheckWhenTheRunDidNotFinish) {
  files.Put(u"goutput.txt", "OLD");
  std::istringstream in;
  std::ostringstream out, err;
  CliContext context{in, out, err, false, u"", files};
  EXPECT_EQ(RunCli({"--report", "r.tsv", "graphbase.txt", "goutput.txt"}, context), kExitDeclined);
  EXPECT_FALSE(files.FileExists(u"r.tsv"));
  EXPECT_EQ(err.str().find("確認が必要な票"), std::string::npos);
}

}  // namespace
}  // namespace kelvora::check
