/*
 * Checks how the PNG drawing module is found and loaded, and what the user reads when that fails.
 * Most of the checks hand PngModuleEncoder a list of folders holding a missing, damaged or
 * unsuitable module and compare the problem text. The folder search is then tested on its own, and
 * the last test goes through RunCli to show that a failed chart does not take the table with it.
 */
#include "png/png_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "chart/chart_files.h"
#include "cli/chart_command.h"
#include "cli/cli.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Asks for an empty 10 by 10 picture, which is enough to make the encoder look for its module. A
// picture that does get drawn fails the test here, so the returned text belongs to a failure.
std::string ProblemOf(std::vector<fs::path> folders) {
  const PngBytes png = PngModuleEncoder(std::move(folders))(DisplayList{10, 10, {}});
  EXPECT_FALSE(png.bytes);
  return ToUtf8(png.problem);
}

// Builds the part of the message that is known beforehand. It ends after the label of the reason,
// because the reason itself may come from the system and is checked separately.
std::string CannotLoad(const fs::path& module) {
  return "PNG を描くモジュールを読み込めません\nファイル: " + module.string() + "\n理由: ";
}

// Where the module is looked for, and what is said when it is not the real thing: every
// message names the file that was tried.
TEST(PngLoader, ModulesThatAreNotTheRealOneGiveAMessageNamingThem) {
  TempDir dir;
  const fs::path empty = dir.path() / "empty";
  const fs::path garbage = dir.path() / "garbage";
  fs::create_directories(empty);
  dir.Write("garbage/kelvora-png.so", "not a library");
  // An install cut short, and a FIFO that dlopen would wait on for ever.
  const fs::path truncated = dir.path() / "truncated";
  const fs::path fifo = dir.path() / "fifo";
  {
    // The first 4096 bytes of a loadable module are copied, so the file begins as a library should
    // and then stops. The expected message quotes that same size.
    std::ifstream real(fs::path(KELVORA_FAKE_PNG_NO_DRAW_DIR) / kPngModuleName, std::ios::binary);
    std::string start(4096, '\0');
    real.read(start.data(), static_cast<std::streamsize>(start.size()));
    dir.Write("truncated/kelvora-png.so", start);
  }
  fs::create_directories(fifo);
  ASSERT_EQ(::mkfifo((fifo / kPngModuleName).c_str(), 0600), 0);
  const fs::path wrongVersion = KELVORA_FAKE_PNG_WRONG_VERSION_DIR;
  const fs::path noDraw = KELVORA_FAKE_PNG_NO_DRAW_DIR;
  // This message differs from the others: the module was loaded far enough to report its version,
  // 1001, which is compared with the needed 1.
  const std::string wrongVersionText =
      "PNG を描くモジュールの版が kelvora-cli と合いません (インストールし直してください)\n"
      "ファイル: " +
      (wrongVersion / kPngModuleName).string() + "\nモジュールの版: 1001\n必要な版: 1";
  struct Case {
    const char* name;
    std::vector<fs::path> folders;
    std::string starts;
    std::string contains;
  };
  const Case cases[] = {
      {"Missing", {empty}, CannotLoad(empty / kPngModuleName), "No such file"},
      {"NotALibrary",
       {garbage},
       CannotLoad(garbage / kPngModuleName),
       (garbage / kPngModuleName).string() + ":"},
      {"OtherVersion", {wrongVersion}, wrongVersionText, ""},
      {"Truncated",
       {truncated},
       CannotLoad(truncated / kPngModuleName),
       "\n理由: ファイルが途中で切れています (4096 バイト、"},
      {"Fifo", {fifo}, CannotLoad(fifo / kPngModuleName), "\n理由: 名前付きパイプ (FIFO) です"},
      {"NoDrawingFunction", {noDraw}, CannotLoad(noDraw / kPngModuleName), "kelvora_png_draw"},
      // None in any folder: the last one, where an installed module belongs, is named.
      {"NoneAnywhere", {garbage / "x", empty}, CannotLoad(empty / kPngModuleName), ""},
      // The first folder that holds a module is the one tried, even when a later one is better.
      {"FirstThatHoldsOne", {empty, wrongVersion, noDraw}, wrongVersionText, ""},
      {"BesideBeforeInstalled", {garbage, wrongVersion}, CannotLoad(garbage / kPngModuleName), ""},
      {"NoFolders", {}, "PNG を描くモジュールの場所がわかりません", ""},
  };
  // In FirstThatHoldsOne the empty folder is passed over, the module in the second folder is tried
  // and refused, and the third folder is not used although its module has another fault to report.
  // An empty `contains` is found in any text, so those cases check the beginning alone.
  for (const Case& c : cases) {
    const std::string problem = ProblemOf(c.folders);
    EXPECT_EQ(problem.rfind(c.starts, 0), 0u) << c.name << ": " << problem;
    EXPECT_NE(problem.find(c.contains), std::string::npos) << c.name << ": " << problem;
  }
}

TEST(PngLoader, LooksBesideTheExecutableThenInItsLibraryFolder) {
  const std::vector<fs::path> folders = PngModuleFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], fs::canonical("/proc/self/exe").parent_path());
  // The install folder is joined to the executable's folder and then normalised as text, without
  // asking the disk, so the folder need not exist for this check.
  EXPECT_EQ(folders[1], (folders[0] / KELVORA_PNG_MODULE_INSTALL_DIR).lexically_normal());
  EXPECT_EQ(folders[1].filename(), "kelvora");
}

// Through the command: the run's table is written, the chart is not, and the message says why.
TEST(PngLoader, CommandWithoutTheModuleKeepsTheTableAndEndsWithAMessage) {
  TempDir dir;
  fs::create_directories(dir.path() / "empty");
  MemoryTextFiles files;
  // The control file gives the log folder, the title, the log key, one entrant and one vote line.
  // Key 1 leads to the log stored as 1.dat.
  files.Put(u"/poll/graphbase.txt",
            testing::File({"/poll/logs", "第1回", "1", "■キャラクター春野", "1-0, ", ""}));
  files.Put(u"/poll/logs/1.dat", testing::File({testing::Post(1, 0, 0)}));
  std::istringstream in;
  std::ostringstream out, err;
  CliContext context{in, out, err, false, u"/poll", files};
  NativeChartFiles pictures;
  ChartOutput charts{pictures, PngModuleEncoder({dir.path() / "empty"})};
  const int status = RunCli({"--yes", "--chart", (dir.path() / "c.png").string()}, context, charts);
  // The status tells of the failed chart although the run itself reached its closing line on the
  // output.
  EXPECT_EQ(status, kExitStopped);
  EXPECT_EQ(out.str(), "\\poll\\logs\n第1回\n終了しました\n");
  const std::string module = (dir.path() / "empty" / kPngModuleName).string();
  // The reason repeats the module's path because it is the dynamic loader's own text, which begins
  // with the file name.
  EXPECT_EQ(err.str().rfind(CannotLoad(module) + module + ": cannot open shared object file", 0),
            0u)
      << err.str();
  EXPECT_NE(err.str().find(
                "\nグラフを書き込めません\nファイル: " + (dir.path() / "c.png").string() + "\n"),
            std::string::npos)
      << err.str();
  EXPECT_TRUE(files.FileExists(u"/poll/goutput.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "c.png"));
}

}  // namespace
}  // namespace kelvora
