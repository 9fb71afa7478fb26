/*
 * Runs the command line's chart, ranking and table options against in-memory files and checks the
 * exit status, both output streams and the bytes written. Each test gets a new fixture holding a
 * small poll, and Cli() passes it arguments and typed answers. Text files and pictures share one
 * store, so a later run in the same test meets the files an earlier one left. That is why some
 * runs need --yes to replace the table.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "chart/chart_layout.h"
#include "chart/svg_writer.h"
#include "cli/chart_command.h"
#include "support/chart_tables.h"
#include "support/memory_text_files.h"
#include "support/poll.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Post;
using testing::Sjis;

// Pictures kept beside the in-memory text files, so a test sees every file in one place, and
// replaced as the native pictures are: through the files' own ReplaceFile.
class MemoryChartFiles : public ChartFiles {
 public:
  explicit MemoryChartFiles(MemoryTextFiles& files) : files_(files) {}
  FileResult Replace(std::u16string_view path, std::string_view bytes) override {
    return files_.ReplaceFile(path, bytes);
  }

 private:
  MemoryTextFiles& files_;
};

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

class ChartCliTest : public ::testing::Test {
 protected:
  // Three characters with 2, 3 and 2 votes, and a log with three posts. The expected ranking, the
  // check line and the "one left out" legend all depend on these numbers, so a change here means
  // changing them too.
  ChartCliTest() {
    files.Put(u"/poll/graphbase.txt", File({"/poll/logs", "第1回", "1", "■キャラクター春野",
                                            "1-0, 1-1, ", "■キャラクター秋月", "1-1, 1-2, 1-0, ",
                                            "■キャラクター冬木", "1-2, 1-0, ", ""}));
    files.Put(u"/poll/logs/1.dat", File({Post(1, 0, 0), Post(5, 0, 0), Post(9, 0, 0)}));
  }

  // Runs the command once with string streams in place of the console. Without a path argument the
  // run reads /poll/graphbase.txt and writes /poll/goutput.txt. `typed` is what the user would
  // enter at the questions; `interactive` tells the command whether there is a terminal to ask on.
  CliRun Cli(const std::vector<std::string>& args, bool interactive = false,
             const std::string& typed = "") {
    std::istringstream in(typed);
    std::ostringstream out, err;
    CliContext context{in, out, err, interactive, u"/poll", files};
    int status = RunCli(args, context, output);
    return {status, out.str(), err.str()};
  }

  MemoryTextFiles files;
  // Members are initialised in the order they are declared: `charts` refers to `files` and
  // `output` is built from `charts`, so this order must stay.
  MemoryChartFiles charts{files};
  // The PNG writer returns a short text with the picture's size, so a test can tell that PNG was
  // chosen and at what size without decoding an image.
  ChartOutput output{charts, [](const DisplayList& list) -> std::optional<std::string> {
                       return "PNG " + std::to_string(list.width) + "x" +
                              std::to_string(list.height);
                     }};
};

// The log folder from the first line of the poll file is printed with backslashes.
constexpr const char* kStatus = "\\poll\\logs\n第1回\n終了しました\n";
// Equal votes share a place: both characters with 2 votes are second, here in the order of the
// poll file.
constexpr const char* kRanking = "1位 3票 秋月\n2位 2票 春野\n2位 2票 冬木\n";
// The poll counts the post 1-0 for all three: the check's line on stderr after every run.
constexpr const char* kCheckLine = "確認が必要な票: 7 票 (表示 → 検票)\n";

TEST_F(ChartCliTest, ChartsAndRanksTheFinishedRun) {
  CliRun run = Cli({"--yes", "--chart", "/poll/c.svg", "--ranking", "-"});
  EXPECT_EQ(run.status, kExitFinished);
  EXPECT_EQ(run.err, kCheckLine);
  EXPECT_EQ(run.out, std::string(kStatus) + kRanking);
  const std::optional<std::string> svg = files.Get(u"/poll/c.svg");
  ASSERT_TRUE(svg);
  // The run's title heads the chart; the table is the one the run wrote.
  EXPECT_NE(svg->find(">第1回</text>"), std::string::npos);
  TableRead table = ReadTable(u"/poll/goutput.txt", files);
  ASSERT_TRUE(table.table);
  // The title is set by hand so that laying out the table again with default options must give the
  // same SVG, byte for byte.
  table.table->title = u"第1回";
  EXPECT_EQ(*svg, WriteSvg(LayoutChart(*table.table, {}).display));
}

TEST_F(ChartCliTest, OptionFormsAndPictures) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::u16string file;
    std::string starts;
  };
  const Case cases[] = {
      {"Png", {"--chart", "/poll/c.png"}, u"/poll/c.png", "PNG 1200x800"},
      {"UpperCasePng", {"--chart=/poll/C.PNG"}, u"/poll/C.PNG", "PNG 1200x800"},
      {"EqualsForm", {"--chart=/poll/e.svg", "--chart-top=2"}, u"/poll/e.svg", "<?xml"},
      {"AllCharacters", {"--chart-top", "all", "--chart", "/poll/a.svg"}, u"/poll/a.svg", "<?xml"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // From the second case on goutput.txt already exists, and without a terminal the run would be
    // declined.
    args.insert(args.begin(), "--yes");
    CliRun run = Cli(args);
    EXPECT_EQ(run.status, kExitFinished) << c.name << run.err;
    // A prefix test: rfind from position 0 can match only at the start. A missing file reads as
    // empty text, which gives npos and fails here too.
    EXPECT_EQ(files.Get(c.file).value_or("").rfind(c.starts, 0), 0u) << c.name;
  }
  // Top 2 of three leaves one out, named in the legend.
  EXPECT_NE(files.Get(u"/poll/e.svg")->find(">ほか 1 人</text>"), std::string::npos);
  EXPECT_EQ(files.Get(u"/poll/a.svg")->find(">ほか"), std::string::npos);
}

TEST_F(ChartCliTest, RankingFileIsCp932WithCrLf) {
  CliRun run = Cli({"--ranking", "/poll/順位.txt"});
  EXPECT_EQ(run.status, kExitFinished);
  // With a file named, the ranking stays off stdout; "-" prints the same lines there, ending in a
  // plain LF.
  EXPECT_EQ(run.out, kStatus);
  EXPECT_EQ(files.Get(u"/poll/順位.txt"), Sjis("1位 3票 秋月\r\n2位 2票 春野\r\n2位 2票 冬木\r\n"));
}

TEST_F(ChartCliTest, FromTableNeedsNoRun) {
  files.Put(u"/poll/old.txt", testing::ReadBytes(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"));
  CliRun run = Cli({"--from-table", "/poll/old.txt", "--ranking", "-", "--chart", "/poll/o.svg"});
  EXPECT_EQ(run.status, kExitFinished);
  EXPECT_EQ(run.out,
            "1位 29票 夏目ひなた\n2位 28票 冬木ゆき\n3位 27票 秋月かえで\n4位 15票 春野さくら\n");
  // The table is only read: no run takes place, so no new table appears.
  EXPECT_FALSE(files.FileExists(u"/poll/goutput.txt"));
  // With no run to supply a title, the chart is headed by the table's file name without its
  // folder.
  EXPECT_NE(files.Get(u"/poll/o.svg")->find(">old.txt</text>"), std::string::npos);

  // Two lines where 25 are needed: the table is refused before any ranking is printed.
  files.Put(u"/poll/bad.txt", "Charactor\r\n0:00\r\n");
  run = Cli({"--from-table", "/poll/bad.txt", "--ranking", "-"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "表ファイルの行が足りません (見出し行と 0:00 から 23:00 の 25 行が必要です)\n"
            "ファイル: /poll/bad.txt\n行数: 2\n");
}

TEST_F(ChartCliTest, UsageErrors) {
  // In order: a missing or empty value, an extension other than svg or png, --chart-top without a
  // chart or with a number that is not positive, --from-table with nothing to produce or together
  // with a poll file, and finally one path used for two purposes, which would overwrite an input
  // or another output.
  const std::vector<std::string> cases[] = {
      {"--chart"},
      {"--chart="},
      {"--chart", "c.txt"},
      {"--chart", "c"},
      {"--chart-top", "3"},
      {"--chart", "c.svg", "--chart-top", "0"},
      {"--chart", "c.svg", "--chart-top", "-1"},
      {"--chart", "c.svg", "--chart-top", "ten"},
      {"--from-table", "t.txt"},
      {"--from-table", "t.txt", "--ranking", "-", "/poll/graphbase.txt"},
      {"--chart", "/poll/goutput.txt.svg", "/poll/graphbase.txt", "/poll/goutput.txt.svg"},
      {"--ranking", "/poll/graphbase.txt"},
      {"--chart", "/poll/x.svg", "--ranking", "/poll/x.svg"},
      {"--from-table", "/poll/t.svg", "--chart", "/poll/t.svg"},
  };
  for (const auto& args : cases) {
    CliRun run = Cli(args);
    EXPECT_EQ(run.status, kExitUsage) << args[0] << " " << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kelvora-cli: ", 0), 0u) << run.err;
  }
  // Usage is checked before the run, so none of the cases left a table behind.
  EXPECT_FALSE(files.FileExists(u"/poll/goutput.txt"));
  // After "--" they are paths again.
  EXPECT_EQ(Cli({"--", "--chart"}).status, kExitStopped);
}

TEST_F(ChartCliTest, HelpNamesTheChartOptions) {
  CliRun help = Cli({"--help"});
  EXPECT_EQ(help.status, kExitFinished);
  for (const char* option : {"--chart FILE.svg|FILE.png", "--chart-top N|all", "--ranking FILE|-",
                             "--from-table TABLE"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST_F(ChartCliTest, ExistingPicturesFollowTheTablesRule) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool interactive;
    std::string typed;
    int status;
  };
  // Both pictures exist beforehand, so TypedY supplies two answers, while a single "n" is enough
  // to decline. With no terminal and no --yes the run is declined as well.
  const Case cases[] = {
      {"Yes", {"--yes"}, false, "", kExitFinished},
      {"NoTerminal", {}, false, "", kExitDeclined},
      {"TypedY", {}, true, "y\ny\n", kExitFinished},
      {"TypedN", {}, true, "n\n", kExitDeclined},
  };
  for (const Case& c : cases) {
    // An accepted run replaces both files, so each case puts the old contents back.
    files.Put(u"/poll/c.svg", "OLD");
    files.Put(u"/poll/r.txt", "OLD");
    std::vector<std::string> args = c.args;
    // Each case writes a table of its own name, so the table is new every time and only the
    // pictures can raise a question.
    const std::string table = std::string("/poll/") + c.name + ".txt";
    for (const std::string& arg :
         {std::string("--chart"), std::string("/poll/c.svg"), std::string("--ranking"),
          std::string("/poll/r.txt"), std::string("/poll/graphbase.txt"), table}) {
      args.push_back(arg);
    }
    CliRun run = Cli(args, c.interactive, c.typed);
    EXPECT_EQ(run.status, c.status) << c.name;
    const bool kept = c.status == kExitDeclined;
    EXPECT_EQ(files.Get(u"/poll/c.svg") == "OLD", kept) << c.name;
    EXPECT_EQ(files.Get(u"/poll/r.txt") == "OLD", kept) << c.name;
    // A declined picture is settled before the run: no new table either.
    EXPECT_EQ(bool(files.FileExists(testing::U(table))), !kept) << c.name;
    // The question is written whenever --yes is absent, even with no terminal to answer on.
    EXPECT_EQ(run.err.find("グラフのファイルは存在しますが、置き換えますか？") != std::string::npos,
              c.args.empty())
        << c.name;
  }
}

TEST_F(ChartCliTest, AChartThatCannotBeWrittenKeepsTheTable) {
  // The failure comes when the finished picture is put in place, after the run has written its
  // table.
  files.FailCommit(u"/poll/c.svg");
  CliRun run = Cli({"--chart", "/poll/c.svg", "--ranking", "-"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.err,
            std::string(kCheckLine) +
                "グラフを書き込めません\nファイル: /poll/c.svg\n理由: No space left on device\n");
  // The failed chart does not hold back the ranking: it is still printed, and only the exit status
  // and stderr tell of the failure.
  EXPECT_EQ(run.out, std::string(kStatus) + kRanking);
  EXPECT_TRUE(files.FileExists(u"/poll/goutput.txt"));

  files.FailCommit(u"/poll/r.txt");
  run = Cli({"--yes", "--ranking", "/poll/r.txt"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.err,
            std::string(kCheckLine) +
                "順位を書き込めません\nファイル: /poll/r.txt\n理由: No space left on device\n");

  // One that cannot even be started says why as well.
  files.FailCreate(u"/poll/r2.txt");
  run = Cli({"--yes", "--ranking", "/poll/r2.txt"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.err, std::string(kCheckLine) +
                         "順位を書き込めません\nファイル: /poll/r2.txt\n理由: Permission denied\n");
}

TEST_F(ChartCliTest, ABuildWithoutPngSaysSoBeforeRunning) {
  // An empty function stands for a build without a PNG writer. The command must notice this up
  // front, so neither status lines nor a table appear.
  output.png = nullptr;
  CliRun run = Cli({"--chart", "/poll/c.png"});
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "このビルドは PNG を書けません (SVG で書いてください)\nファイル: /poll/c.png\n");
  EXPECT_FALSE(files.FileExists(u"/poll/goutput.txt"));
}

}  // namespace
}  // namespace kelvora
