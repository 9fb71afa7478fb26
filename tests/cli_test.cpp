/*
 * Checks the command line at two levels. The first group calls RunCli in-process on an in-memory
 * file store with string streams, so a terminal, typed answers and a failed commit can be
 * simulated. The second, left out on Windows, starts the built executable on a sample folder on
 * disk. The checks look at exit status, both output streams and the resulting table, because a
 * stopped or declined run must leave an old table as it was. Runs within one test share its files,
 * so their order matters.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "poll_generator.h"
#include "support/cli_sample.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Post;
using testing::TempDir;

using testing::CliRun;

// gtest builds a new fixture for each test, so a table written in one test is gone in the next,
// while several Cli calls in one test see each other's files.
class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    // The third line is the log key: "1" under /poll/logs leads to /poll/logs/1.dat, so the key
    // and the name of the log stored below must change together.
    files.Put(u"/poll/graphbase.txt",
              File({"/poll/logs", "第1回", "1", "■キャラクター春野", "1-0, ", ""}));
    files.Put(u"/poll/logs/1.dat", File({Post(1, 0, 0)}));
  }

  // The typed text is the whole of stdin, so the default empty string means end of input at the
  // first read. It counts as an answer only when interactive is true.
  CliRun Cli(const std::vector<std::string>& args, bool interactive = false,
             const std::string& typed = "") {
    std::istringstream in(typed);
    std::ostringstream out, err;
    CliContext context{in, out, err, interactive, u"/poll", files};
    int status = RunCli(args, context);
    return {status, out.str(), err.str()};
  }

  MemoryTextFiles files;
};

// With no arguments both paths come from the context's folder, /poll. The folder is expected with
// backslashes on stdout although the fixture spells it with slashes.
TEST_F(CliTest, RunsOnTheDefaultPathsOfTheCurrentDirectory) {
  CliRun run = Cli({});
  EXPECT_EQ(run.status, kExitFinished);
  EXPECT_EQ(run.out, "\\poll\\logs\n第1回\n終了しました\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(files.FileExists(u"/poll/goutput.txt"));
}

TEST_F(CliTest, TakesInputAndOutputPaths) {
  CliRun run = Cli({"/poll/graphbase.txt", "/poll/表.txt"});
  EXPECT_EQ(run.status, kExitFinished);
  EXPECT_TRUE(files.FileExists(u"/poll/表.txt"));
  EXPECT_FALSE(files.FileExists(u"/poll/goutput.txt"));
}

TEST_F(CliTest, StopsWithTheMessageOnStderr) {
  CliRun run = Cli({"/poll/none.txt"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Input file が存在しません\nファイル: /poll/none.txt\n");
}

// Without --yes, only a typed "y" on a terminal lets the old table go. Enter alone, end of input
// and a "y" that does not come from a terminal all count as no.
TEST_F(CliTest, ExistingTableIsReplacedOnlyWhenTheUserAgrees) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool interactive;
    std::string typed;
    int status;
  };
  const Case cases[] = {
      {"Yes", {"--yes"}, false, "", kExitFinished},
      {"ShortYes", {"-y"}, false, "", kExitFinished},
      {"NoTerminal", {}, false, "y\n", kExitDeclined},
      {"TypedY", {}, true, "y\n", kExitFinished},
      {"TypedN", {}, true, "n\n", kExitDeclined},
      {"JustEnter", {}, true, "\n", kExitDeclined},
      {"EndOfInput", {}, true, "", kExitDeclined},
  };
  for (const Case& c : cases) {
    // Put back for each case, since an accepted run has replaced it.
    files.Put(u"/poll/goutput.txt", "OLD");
    CliRun run = Cli(c.args, c.interactive, c.typed);
    EXPECT_EQ(run.status, c.status) << c.name;
    // Compares two truth values, so it tests both directions: TypedN needs "OLD" still there (true
    // == true), Yes needs it gone (false == false).
    EXPECT_EQ(files.Get(u"/poll/goutput.txt") == "OLD", c.status == kExitDeclined) << c.name;
    bool asked =
        run.err.find("Output file は存在しますが、そのまま実行しますか？") != std::string::npos;
    // The question appears even without a terminal, where no answer is taken; only the yes option
    // suppresses it.
    EXPECT_EQ(asked, c.args.empty()) << c.name;
    EXPECT_EQ(run.out.empty(), c.status == kExitDeclined) << c.name;
  }
}

// The failure comes at the commit, after the input has been accepted. Empty stdout shows that the
// title and the closing line are not printed for a table that was never put in place.
TEST_F(CliTest, WriteErrorStopsWithTheOldTableKept) {
  files.Put(u"/poll/goutput.txt", "OLD");
  files.FailCommit(u"/poll/goutput.txt");
  CliRun run = Cli({"--yes", "/poll/graphbase.txt", "/poll/goutput.txt"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Output file に書き込めません\nファイル: /poll/goutput.txt\n"
            "理由: No space left on device\n");
  EXPECT_EQ(files.Get(u"/poll/goutput.txt"), "OLD");
}

TEST_F(CliTest, UsageErrors) {
  // Options do not count as paths, so the limit of two paths holds with and without --yes. The
  // last case is refused for its combination: a report cannot be asked for while the check is off.
  const std::vector<std::string> cases[] = {{"--frobnicate"},
                                            {"-x", "a"},
                                            {"a", "b", "c"},
                                            {"--yes", "a", "b", "c"},
                                            {"--no-check", "--report", "r.tsv"}};
  for (const auto& args : cases) {
    CliRun run = Cli(args);
    EXPECT_EQ(run.status, kExitUsage) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("使い方: kelvora-cli [--yes] [INPUT [OUTPUT]]"), std::string::npos);
  }
  // One look after the loop is enough, because all the cases share the same store.
  EXPECT_FALSE(files.FileExists(u"/poll/goutput.txt"));
}

TEST_F(CliTest, HelpVersionAndDoubleDash) {
  CliRun help = Cli({"--help"});
  EXPECT_EQ(help.status, kExitFinished);
  EXPECT_EQ(help.out.rfind("使い方: kelvora-cli", 0), 0u);
  EXPECT_EQ(Cli({"-h"}).out, help.out);
  CliRun version = Cli({"--version"});
  EXPECT_EQ(version.status, kExitFinished);
  EXPECT_EQ(version.out.rfind("kelvora-cli ", 0), 0u);

  // Stored under the bare name, since a path given as an argument is looked up as it is spelt, not
  // under /poll. Without "--" the leading dash would make it an option.
  files.Put(u"-odd.txt", files.Get(u"/poll/graphbase.txt").value());
  EXPECT_EQ(Cli({"--", "-odd.txt", "/poll/out.txt"}).status, kExitFinished);
  EXPECT_TRUE(files.FileExists(u"/poll/out.txt"));
}

// On a terminal, a title's control characters are shown, not sent (ESC [2J would clear the
// screen); into a file or a pipe the text goes as it is.
TEST_F(CliTest, ATerminalShowsControlCharactersVisibly) {
  files.Put(u"/poll/graphbase.txt",
            File({"/poll/logs", "T\x1b[2J", "1", "■キャラクター春野", "1-0, ", ""}));
  for (bool terminal : {true, false}) {
    std::istringstream in;
    std::ostringstream out, err;
    // Built by hand because the Cli helper leaves the last field, terminal, at its default.
    CliContext context{in, out, err, false, u"/poll", files, terminal};
    // --yes is needed for the second pass, which finds the table written by the first.
    EXPECT_EQ(RunCli({"--yes", "--ranking", "-", "--votes", "-"}, context), kExitFinished)
        << err.str();
    EXPECT_NE(out.str().find(terminal ? "\nT\\x1B[2J\n" : "\nT\x1b[2J\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("最初の行\n"), std::string::npos) << out.str();  // the TSV's rows
  }
}

#ifndef _WIN32
// The real executable on real files: the bundled sample and the stops that only a file system
// shows.
using testing::Sample;

// Both files are compared as raw bytes, so a change in encoding or line ends fails as surely as a
// wrong count.
TEST(CliProcess, TalliesTheBundledSampleByteForByte) {
  Sample sample;
  CliRun run = sample.Cli("");
  EXPECT_EQ(run.status, kExitFinished) << run.err;
  EXPECT_EQ(run.out, "logs\n第3回 学園キャラクター人気投票 (2004/01/01)\n終了しました\n");
  // The sample's deleted posts, late votes and a voter who voted twice need a look.
  EXPECT_EQ(run.err, "確認が必要な票: 19 票 (表示 → 検票)\n");
  std::ifstream expected(std::string(KELVORA_EXAMPLES_DIR) + "/expected/goutput.txt",
                         std::ios::binary);
  EXPECT_EQ(sample.Table(), std::string(std::istreambuf_iterator<char>(expected), {}));
}

TEST(CliProcess, NoCheckWritesTheSameTableWithoutTheCheckLine) {
  Sample sample;
  CliRun run = sample.Cli("--no-check");
  EXPECT_EQ(run.status, kExitFinished) << run.err;
  EXPECT_EQ(run.err, "");
  std::ifstream expected(std::string(KELVORA_EXAMPLES_DIR) + "/expected/goutput.txt",
                         std::ios::binary);
  EXPECT_EQ(sample.Table(), std::string(std::istreambuf_iterator<char>(expected), {}));
}

TEST(CliProcess, ExistingTableWithoutYesIsKept) {
  Sample sample;
  sample.dir.Write("sample/goutput.txt", "OLD");
  // Counted with the old table already there, so an equal count afterwards means the declined run
  // left nothing extra behind.
  std::size_t before = sample.Files();
  CliRun run = sample.Cli("");
  EXPECT_EQ(run.status, kExitDeclined);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(sample.Table(), "OLD");
  EXPECT_EQ(sample.Files(), before);
  EXPECT_EQ(sample.Cli("--yes").status, kExitFinished);
  EXPECT_NE(sample.Table(), "OLD");
}

TEST(CliProcess, StopsLeaveTheOldTableAndNoTemporaryFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // Must be set in each case: the loop calls it unchecked, and an empty std::function would
    // throw.
    std::function<void(const Sample&)> arrange;
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"OutputIsAFolder", [](const Sample& s) { fs::create_directory(s / "folder"); },
       "--yes graphbase.txt folder", "Output file を作成できません\nファイル: folder\n"},
      {"HardLinkToTheInput",
       [](const Sample& s) { fs::create_hard_link(s / "graphbase.txt", s / "goutput.txt"); },
       "--yes", "Input file と Output file が同じファイルです"},
      {"SymbolicLinkToTheInput",
       [](const Sample& s) { fs::create_symlink("graphbase.txt", s / "goutput.txt"); }, "--yes",
       "Input file と Output file が同じファイルです"},
      {"LogIsAFolder",
       [](const Sample& s) {
         s.dir.Write("sample/goutput.txt", "OLD");
         // The log has to go first, as a folder cannot be created where a file of that name
         // exists.
         fs::remove(s / "logs/1072969200.dat");
         fs::create_directory(s / "logs/1072969200.dat");
       },
       "--yes",
       "スレッドログを開けません\nファイル: {dir}/logs/1072969200.dat\n"
       "(1 行目のフォルダーは今のフォルダー {dir} から探します)\nスレッドキー: 「1072969200」\n"
       "理由: Is a directory\n"},
      {"InputMissing", [](const Sample& s) { s.dir.Write("sample/goutput.txt", "OLD"); },
       "--yes none.txt", "Input file が存在しません\nファイル: {dir}/none.txt\n"},
      // No one, root included, can make a file in /proc: a folder that takes no table.
      {"OutputFolderTakesNoFile", [](const Sample& s) { s.dir.Write("sample/goutput.txt", "OLD"); },
       "--yes graphbase.txt /proc/goutput.txt",
       "Output file を作成できません\nファイル: /proc/goutput.txt\n"},
      {"OutputFolderMissing", [](const Sample& s) { s.dir.Write("sample/goutput.txt", "OLD"); },
       "--yes graphbase.txt none/goutput.txt",
       "Output file を作成できません\nファイル: none/goutput.txt\n"},
  };
  for (const Case& c : cases) {
    Sample sample;
    c.arrange(sample);
    // Taken after arrange, so the case's own changes are part of the baseline. In the two link
    // cases goutput.txt is the input itself, so this comparison also shows that the input
    // survived.
    std::string before = sample.Table();
    std::size_t files = sample.Files();
    CliRun run = sample.Cli(c.args);
    EXPECT_EQ(run.status, kExitStopped) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    // Only the start of stderr is compared, which lets a case leave out the system's reason that
    // follows.
    EXPECT_EQ(run.err.rfind(InSample(c.message, sample), 0), 0u) << c.name << ": " << run.err;
    EXPECT_EQ(sample.Table(), before) << c.name;
    EXPECT_EQ(sample.Files(), files) << c.name;
  }
}

TEST(CliProcess, UsageErrorExitsWithTwo) {
  Sample sample;
  CliRun run = sample.Cli("--bogus");
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("知らないオプションです: --bogus"), std::string::npos);
}

// The sanitizers reserve more address space than a limit on it leaves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(CliProcess, ScarceThreadsOrMemoryEndInATableOrAMessage) {
  TempDir dir;
  bench::WritePoll(dir.path() / "poll", 24, 300, 60, 200);
  const std::string cli = KELVORA_CLI_PATH;
  // The limit is set in an inner bash that exec then replaces with the program, so it does not
  // touch the test process and the status is the program's own.
  auto run = [&](const std::string& limit) {
    const std::string command = "cd '" + dir / "poll" + "' && bash -c '" + limit + "; exec " + cli +
                                " --yes' >/dev/null 2>'" + dir / "err" + "'";
    const int status = std::system(command.c_str());
    // Death by a signal becomes 128 plus its number, so SIGABRT (6) gives 134, which neither
    // branch below accepts.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  };
  // The unlimited run supplies the reference table, so the test cannot go on without it.
  ASSERT_EQ(run("true"), kExitFinished);
  const std::string table = dir.Read("poll/goutput.txt");
  // Either ending is allowed, because whether a limit bites depends on the system and the user;
  // Linux, for one, does not hold root to ulimit -u. The -v values are in KiB, so 60000 is about
  // 58.6 MiB.
  for (const std::string limit : {"ulimit -u 4", "ulimit -v 60000", "ulimit -v 30000"}) {
    // Reset before each limit, so that a table from an earlier run cannot pass for this one's
    // result.
    dir.Write("poll/goutput.txt", "OLD");
    const int status = run(limit);
    if (status == kExitFinished) {
      EXPECT_EQ(dir.Read("poll/goutput.txt"), table) << limit;
    } else {
      EXPECT_EQ(status, kExitStopped) << limit;  // never an abort
      EXPECT_EQ(dir.Read("err").rfind("メモリが足りないため実行できません\nファイル: ", 0), 0u)
          << limit << ": " << dir.Read("err");
      EXPECT_EQ(dir.Read("poll/goutput.txt"), "OLD") << limit;
    }
  }
}
#endif

#endif  // !_WIN32

}  // namespace
}  // namespace kelvora
