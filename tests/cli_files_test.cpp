// kelvora-cli on real files where the file system decides: the right file or a clear no, never
// a different file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "support/cli_sample.h"
#include "support/text.h"

extern char** environ;

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::Sample;
using testing::Sjis;

std::string ExpectedTable() {
  std::ifstream expected(std::string(KELVORA_EXAMPLES_DIR) + "/expected/goutput.txt",
                         std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(expected), {});
}

bool IsLeftover(const fs::path& path) {
  return path.filename().string().find(".kelvora-") != std::string::npos;
}

std::size_t Leftovers(const Sample& sample) {
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sample / "")) {
    count += IsLeftover(entry.path());
  }
  return count;
}

// A path a user gives names exactly the file it spells, whatever its characters.
TEST(CliFiles, APathNamesTheFileItSpells) {
  struct Case {
    const char* name;
    std::string input;   // shell word
    std::string output;  // shell word
    std::string written;
    std::string untouched;  // a file that a changed name would have hit
  };
  const Case cases[] = {
      {"Backslash", "graphbase.txt", "'sub\\t.txt'", "sub\\t.txt", "sub/t.txt"},
      {"BackslashInInput", "'in\\put.txt'", "table.txt", "table.txt", "in/put.txt"},
      {"LatinOneByte", "graphbase.txt", "$(printf 'caf\\351.txt')", "caf\xE9.txt",
       "caf\xEF\xBF\xBD.txt"},
      {"BadByteInInput", "$(printf 'g\\351.txt')", "table.txt", "table.txt", ""},
  };
  for (const Case& c : cases) {
    Sample sample;
    fs::create_directory(sample / "sub");
    fs::create_directory(sample / "in");
    sample.dir.Write("sample/sub/t.txt", "OTHER");
    sample.dir.Write("sample/in/put.txt", "OTHER");
    fs::copy_file(sample / "graphbase.txt", sample / "in\\put.txt");
    fs::copy_file(sample / "graphbase.txt", sample / "g\xE9.txt");
    CliRun run = sample.Cli("--yes " + c.input + " " + c.output);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(sample.Read(c.written), ExpectedTable()) << c.name;
    if (!c.untouched.empty()) {
      EXPECT_NE(sample.Read(c.untouched), ExpectedTable()) << c.name;
    }
    EXPECT_EQ(sample.Read("sub/t.txt"), "OTHER") << c.name;
    EXPECT_EQ(sample.Read("in/put.txt"), "OTHER") << c.name;
  }
}

// Every stop says why, keeps every file as it was and leaves no temporary file.
TEST(CliFiles, StopsSayTheTrueReason) {
  struct Case {
    const char* name;
    std::function<void(const Sample&)> arrange;
    std::string args;
    std::string message;  // the whole of stderr
  };
  const std::string log = "logs/1072969200.dat";
  const std::string longName(300, 'n');
  const Case cases[] = {
      {"OutputIsALog", nullptr, "--yes graphbase.txt " + log,
       "Output file は今回読み込んだファイルです (置き換えると入力が失われます)\n"
       "ファイル: logs/1072969200.dat\n読み込んだファイル: logs/1072969200.dat\n"},
      {"OutputIsAHardLinkToALog",
       [&](const Sample& s) { fs::create_hard_link(s / log, s / "goutput.txt"); },
       "--yes graphbase.txt goutput.txt",
       "Output file は今回読み込んだファイルです (置き換えると入力が失われます)\n"
       "ファイル: goutput.txt\n読み込んだファイル: logs/1072969200.dat\n"},
      {"InputIsAFolder", [](const Sample& s) { fs::create_directory(s / "folder"); },
       "--yes folder", "Input file を開けません\nファイル: folder\n理由: Is a directory\n"},
      {"InputIsAFifo", [](const Sample& s) { ::mkfifo((s / "fifo").c_str(), 0600); }, "--yes fifo",
       "Input file を開けません\nファイル: fifo\n"
       "理由: 名前付きパイプ (FIFO) です。通常のファイルではありません\n"},
      {"InputIsADevice", nullptr, "--yes /dev/null",
       "Input file を開けません\nファイル: /dev/null\n"
       "理由: デバイスです。通常のファイルではありません\n"},
      {"InputNameTooLong", nullptr, "--yes " + longName,
       "Input file を開けません\nファイル: " + longName.substr(0, 100) + "…" +
           longName.substr(200) + "\n理由: File name too long\n"},
      // A FIFO as a log is refused before it is read: reading it would wait for ever.
      {"LogIsAFifo",
       [&](const Sample& s) {
         fs::remove(s / log);
         ::mkfifo((s / log).c_str(), 0600);
       },
       "--yes",
       "スレッドログを開けません\nファイル: {dir}/logs/1072969200.dat\n"
       "(1 行目のフォルダーは今のフォルダー {dir} から探します)\nスレッドキー: 「1072969200」\n"
       "理由: 名前付きパイプ (FIFO) です。通常のファイルではありません\n"},
      {"OutputFolderMissing", nullptr, "--yes graphbase.txt none/goutput.txt",
       "Output file を作成できません\nファイル: none/goutput.txt\n"
       "理由: No such file or directory\n"},
      // "K\0.x" would be cut to "K": a file of that name must not be read instead.
      {"NulInAKey",
       [](const Sample& s) {
         s.dir.Write("sample/graphbase.txt", std::string("logs\r\nt\r\nK\0.x\r\n", 16) +
                                                 Sjis("■キャラクター春野　") +
                                                 "\r\nK-0, \r\nend\r\n");
         s.dir.Write("sample/logs/K", "a<>b<>2004/01/01 10:00:00<>c\r\n");
       },
       "--yes",
       "スレッドキーまたはフォルダーに NUL 文字があり、どのファイルも指せません\n"
       "ファイル: logs\\K\\0.x.dat\nスレッドキー: 「K\\0.x」\n"},
  };
  for (const Case& c : cases) {
    Sample sample;
    if (c.arrange) c.arrange(sample);
    const std::string before = sample.Table();
    const std::string logBefore = fs::is_regular_file(sample / log) ? sample.Read(log) : "";
    const std::size_t files = sample.Files();
    CliRun run = sample.Cli(c.args);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, InSample(c.message, sample)) << c.name;
    EXPECT_EQ(sample.Table(), before) << c.name;
    if (fs::is_regular_file(sample / log)) {
      EXPECT_EQ(sample.Read(log), logBefore) << c.name;
    }
    EXPECT_EQ(sample.Files(), files) << c.name;
    EXPECT_EQ(Leftovers(sample), 0u) << c.name;
  }
}

// The disk refuses the table half-way (a file size limit, with SIGXFSZ ignored so the write
// fails instead of the process): the old table stays and no temporary file is left.
TEST(CliFiles, AWriteErrorAtTheCommitKeepsTheOldTable) {
  Sample sample;
  std::string control = "logs\r\nt\r\n1072915200\r\n";
  for (int i = 0; i < 3000; ++i)
    control += Sjis("■キャラクター" + std::to_string(i) + "　") + "\r\n";
  sample.dir.Write("sample/graphbase.txt", control + "end\r\n");
  sample.dir.Write("sample/goutput.txt", "OLD");
  CliRun run = sample.Cli("--yes", "ulimit -f 16 && trap '' XFSZ &&");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Output file に書き込めません\nファイル: " +
                         (sample / "goutput.txt").string() + "\n理由: File too large\n");
  EXPECT_EQ(sample.Table(), "OLD");
  EXPECT_EQ(Leftovers(sample), 0u);
}

// Every file of the sample that a run reads, with its bytes.
std::map<std::string, std::string> Inputs(const Sample& sample) {
  std::map<std::string, std::string> inputs = {{"graphbase.txt", sample.Read("graphbase.txt")}};
  for (const auto& entry : fs::directory_iterator(sample / "logs")) {
    const std::string name = "logs/" + entry.path().filename().string();
    inputs[name] = sample.Read(name);
  }
  return inputs;
}

// No output takes the place of a file the run read or of another output, whether the files
// exist or not, however the path is spelt: a usage error before the run where the outputs are
// known to clash, otherwise a message naming the file; every input stays byte for byte.
TEST(CliFiles, OutputsNeverReplaceAnInputOrOneAnother) {
  struct Case {
    const char* name;
    std::string setup;  // shell commands run in the sample's folder first
    std::string args;
    int status;
    std::string message;  // a part of stderr
  };
  const Case cases[] = {
      {"RankingIsALog", "", "--yes --ranking logs/1072915200.dat", 1,
       "順位を書き込めません\nファイル: logs/1072915200.dat\n"
       "理由: 今回読み込んだファイルです (置き換えると入力が失われます)\n"
       "読み込んだファイル: logs/1072915200.dat\n"},
      {"ChartThroughALinkToALog", "ln -s logs/1072969200.dat c.svg", "--yes --chart c.svg", 1,
       "グラフを書き込めません\nファイル: c.svg\n"
       "理由: 今回読み込んだファイルです (置き換えると入力が失われます)\n"
       "読み込んだファイル: logs/1072969200.dat\n"},
      {"ReportIsALog", "", "--yes --report ./logs/1073001600.dat", 1,
       "検票の表を書き込めません\nファイル: ./logs/1073001600.dat\n"
       "理由: 今回読み込んだファイルです (置き換えると入力が失われます)\n"},
      {"VotesAreTheInput", "", "--yes --votes ./graphbase.txt", 1,
       "票の一覧を Input file か Output file に書くことはできません"},
      {"RankingIsTheTableOfAFirstRun", "", "--yes --ranking goutput.txt", 2,
       "goutput.txt は入力ファイルか集計表と同じです"},
      {"ChartIsTheInputByAHardLink", "ln graphbase.txt g.svg", "--yes --chart g.svg", 2,
       "g.svg は入力ファイルか集計表と同じです"},
      {"RankingIsTheInputThroughALink", "ln -s graphbase.txt r.txt", "--yes --ranking r.txt", 2,
       "r.txt は入力ファイルか集計表と同じです"},
      {"ChartAndRankingNotThereYet", "", "--yes --chart x.svg --ranking ./x.svg", 2,
       "--chart と --ranking に同じファイルが指定されています: ./x.svg"},
      {"ReportAndVotesNotThereYet", "", "--yes --report r.tsv --votes ./r.tsv", 2,
       "--report と --votes に同じファイルが指定されています: ./r.tsv"},
      {"ReportAndRanking", "", "--yes --report x.txt --ranking x.txt", 2,
       "--ranking と --report に同じファイルが指定されています: x.txt"},
      {"ChartAndVotesExisting", "echo old > x.svg", "--yes --votes x.svg --chart x.svg", 2,
       "--chart と --votes に同じファイルが指定されています: x.svg"},
      {"ReportThroughADanglingLinkToTheChart", "ln -s x.svg l.tsv",
       "--yes --chart x.svg --report l.tsv", 2,
       "--chart と --report に同じファイルが指定されています: l.tsv"},
      {"ChartBesideItselfInAnotherSpelling", "mkdir d", "--yes --chart d/../x.svg --ranking x.svg",
       2, "--chart と --ranking に同じファイルが指定されています: x.svg"},
      {"FromTableRankedOverItself", "cp ../table.txt t.txt",
       "--yes --from-table t.txt --ranking ./t.txt", 2, "./t.txt は入力ファイルか集計表と同じです"},
  };
  for (const Case& c : cases) {
    Sample sample;
    sample.dir.Write("table.txt", ExpectedTable());
    CliRun run = sample.Cli(c.args, c.setup.empty() ? "" : c.setup + " &&");
    const std::map<std::string, std::string> inputs = Inputs(sample);
    Sample pristine;
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(inputs, Inputs(pristine)) << c.name;
    if (fs::exists(sample / "x.svg") && c.setup.empty()) {
      EXPECT_NE(sample.Read("x.svg").find("<svg"), std::string::npos) << c.name;
    }
    EXPECT_EQ(Leftovers(sample), 0u) << c.name;
  }
}

// One output that fails neither keeps the others from being written nor goes unnoticed; a full
// disk behind stdout is such a failure (a closed stdout is not: see above).
TEST(CliFiles, AFailedOutputIsReportedAndTheOthersAreWritten) {
  Sample sample;
  CliRun run = sample.Cli("--yes --report none/r.tsv --votes v.tsv --chart c.svg --ranking r.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("検票の表を書き込めません\nファイル: none/r.tsv\n理由: No such file"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(sample.Table(), ExpectedTable());
  EXPECT_NE(sample.Read("v.tsv").find("\r\n"), std::string::npos);
  EXPECT_NE(sample.Read("c.svg").find("</svg>"), std::string::npos);
  EXPECT_EQ(sample.Read("r.txt").rfind(Sjis("1位 "), 0), 0u);

  const struct {
    std::string args;
    std::string message;
  } full[] = {
      {"--ranking -", "順位を書き込めません\nファイル: -\n理由: No space left on device\n"},
      {"--report -", "検票の表を書き込めません\nファイル: -\n理由: No space left on device\n"},
      {"--votes - --report r.tsv",
       "票の一覧を書き込めません\nファイル: -\n理由: No space left on device\n"},
  };
  for (const auto& c : full) {
    const std::string command = "cd '" + (sample / "").string() + "' && '" + KELVORA_CLI_PATH +
                                "' --yes " + c.args + " >/dev/full 2>'" + sample.dir / "err" + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.args;
    EXPECT_NE(sample.dir.Read("err").find(c.message), std::string::npos)
        << c.args << ": " << sample.dir.Read("err");
  }
}

// A table that cannot be opened says why; "-" is a file's name like any other, and what follows
// "--" is never an option.
TEST(CliFiles, TablesThatCannotBeOpenedDashAndDoubleDash) {
  Sample sample;
  ::mkfifo((sample / "fifo").c_str(), 0600);
  fs::create_directory(sample / "folder");
  const struct {
    std::string table;
    std::string message;
  } tables[] = {
      {"fifo",
       "表ファイルを開けません\nファイル: fifo\n"
       "理由: 名前付きパイプ (FIFO) です。通常のファイルではありません\n"},
      {"folder", "表ファイルを開けません\nファイル: folder\n理由: Is a directory\n"},
  };
  for (const auto& c : tables) {
    CliRun run = sample.Cli("--from-table " + c.table + " --ranking -");
    EXPECT_EQ(run.status, 1) << c.table;
    EXPECT_EQ(run.err, c.message) << c.table;
  }
  fs::copy_file(sample / "graphbase.txt", sample / "-");
  CliRun dash = sample.Cli("--yes - out.txt");
  EXPECT_EQ(dash.status, 0) << dash.err;
  EXPECT_EQ(sample.Read("out.txt"), ExpectedTable());
  fs::copy_file(sample / "graphbase.txt", sample / "--chart");
  CliRun after = sample.Cli("--yes -- --chart x.svg");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(sample.Read("x.svg"), ExpectedTable());  // the table, not a chart
}

// A legal name is a legal table name, however long: the hidden file beside it fits the folder.
TEST(CliFiles, TheLongestNamesTakeATable) {
  std::string japanese;
  for (int i = 0; i < 85; ++i) japanese += "票";  // 255 bytes
  for (const std::string& name : {std::string(255, 't'), std::string(236, 'u'), japanese}) {
    Sample sample;
    CliRun run = sample.Cli("--yes graphbase.txt " + name);
    EXPECT_EQ(run.status, 0) << name.size() << ": " << run.err;
    EXPECT_EQ(sample.Read(name), ExpectedTable()) << name.size();
    EXPECT_EQ(Leftovers(sample), 0u);
  }
}

TEST(CliFiles, LeftoversOfAKilledRunAreRemovedByTheNext) {
  Sample sample;
  sample.dir.Write("sample/.goutput.txt.kelvora-4711", "half a table");
  sample.dir.Write("sample/logs/.keep.kelvora-1", "not in the table's folder");
  CliRun run = sample.Cli("");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(sample / ".goutput.txt.kelvora-4711"));
  EXPECT_TRUE(fs::exists(sample / "logs/.keep.kelvora-1"));
}

// stdout is a pipe that nobody reads any more: the table is in place, so the run still says 0.
TEST(CliFiles, AClosedStdoutDoesNotKillAFinishedRun) {
  Sample sample;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string err = sample.dir / "err";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);
  // The log folder of the sample is relative: the program runs in the sample's folder.
  std::string shell = "/bin/sh";
  std::string dashC = "-c";
  std::string command = "cd '" + (sample / "").string() + "' && exec '" + KELVORA_CLI_PATH + "'";
  char* argv[] = {shell.data(), dashC.data(), command.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, shell.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(sample.Table(), ExpectedTable());
}

// The default paths in a folder deeper than the system takes say so, not that nothing is there.
TEST(CliFiles, DefaultPathsInAFolderTooDeepSayWhy) {
  Sample sample;
  const std::string step(200, 'd');
  std::string up;
  for (int i = 0; i < 25; ++i) up += "../";
  // bash, since dash cannot change into a folder whose path is longer than PATH_MAX.
  CliRun run = sample.Cli("", "bash -c 'for i in $(seq 25); do mkdir " + step + " && cd " + step +
                                  " || exit 9; done; cp " + up + "graphbase.txt . && exec \"$0\"'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Input file を開けません\nファイル: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("…"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("/graphbase.txt\n理由: File name too long\n"), std::string::npos)
      << run.err;
  // rm walks a tree deeper than a path can name; the temporary folder's own clean-up cannot.
  EXPECT_EQ(std::system(("rm -rf '" + (sample / step).string() + "'").c_str()), 0);
}

// The defaults are made from the current folder's bytes as they are, UTF-8 or not.
TEST(CliFiles, DefaultPathsInAFolderWhoseNameIsNoUtf8) {
  Sample sample;
  const std::string folder = "\"$(printf 'caf\\351')\"";
  CliRun run = sample.Cli("", "mkdir " + folder + " && cp -r graphbase.txt logs " + folder +
                                  " && cd " + folder + " &&");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sample.Read("caf\xE9/goutput.txt"), ExpectedTable());
}

}  // namespace
}  // namespace kelvora
