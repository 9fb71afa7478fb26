/*
 * Drives the main window's logic with a scripted window and files in memory, then compares what
 * the window was told. A test fills the path boxes and queues the dialog answers first, then calls
 * the logic, and last reads the recorded lists. Dialogs, clears and the exit go into one list and
 * the chart, check and extraction windows into another, while status lines, the wait cursor and
 * the check menu item are kept as plain state. Tests of several commands in a row use one logic
 * object, since it carries the last run and the last chosen file from one call to the next.
 */
#include "form/form_logic.h"

#include <gtest/gtest.h>

#include <deque>
#include <new>
#include <stdexcept>

#include "chart/table_messages.h"
#include "platform/default_paths.h"
#include "support/chart_tables.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Post;
using testing::ReadBytes;
using testing::Utf8;

// A window that records every call in order ("busy on", "message: …") and answers the dialogs
// from a script.
class FakeView : public FormView {
 public:
  std::u16string PathText(PathBox box) const override { return paths[Index(box)]; }
  // The boxes are plain strings that the logic and the tests both read and write, so setting one
  // stands for the user typing into it.
  void SetPathText(PathBox box, std::u16string_view text) override {
    paths[Index(box)] = std::u16string(text);
  }
  void ClearStatus() override {
    status.clear();
    events.push_back("clear" + Busy());
  }
  void PrintLine(std::u16string_view text) override { status.emplace_back(text); }
  // Each call uses up one queued answer, an empty one meaning cancel. The queue must not be empty
  // here, as front() would be undefined.
  std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override {
    events.push_back("open from '" + Utf8(std::u16string(startFile)) + "' filter " +
                     Utf8(std::u16string(filters[preselected].pattern)));
    std::optional<std::u16string> answer = picks.front();
    picks.pop_front();
    return answer;
  }
  void Message(std::u16string_view text) override {
    events.push_back("message " + Utf8(std::u16string(text)) + Busy());
  }
  bool Question(std::u16string_view text) override {
    events.push_back("question " + Utf8(std::u16string(text)) + Busy());
    return answerOk;
  }
  // Leaves no event of its own; the change shows in the " (busy)" suffix of the events that
  // follow.
  void SetBusy(bool on) override { busy = on; }
  void ExitProcess() override { events.push_back("exit"); }

  // The menu item and the windows the main window opens, recorded apart from the boxes.
  void SetCheckEnabled(bool enabled) override { checkEnabled = enabled; }
  // With an exception set, this throws before it records anything, so a failed chart leaves no
  // entry in windows.
  void ShowChart(const ChartTable& table, std::u16string_view suggestedFile) override {
    if (failChart) std::rethrow_exception(failChart);
    windows.push_back("chart " + Utf8(table.title) + " save " + Utf8(suggestedFile));
  }
  void ShowCheck(const std::vector<check::Finding>& findings) override {
    windows.push_back("check " + std::to_string(findings.size()));
  }
  // Recorded under another word than ShowCheck, so the tests can tell new findings sent after a
  // run from the window being opened by the menu.
  void UpdateCheck(const std::vector<check::Finding>& findings) override {
    windows.push_back("update " + std::to_string(findings.size()));
  }
  // Returns at once with the prepared path, as if the dialog had been opened and closed; an empty
  // value means that nothing was extracted.
  std::optional<std::u16string> RunExtraction(std::u16string_view skeleton,
                                              std::u16string_view output) override {
    windows.push_back("extract " + Utf8(skeleton) + " to " + Utf8(output));
    return generated;
  }

  std::string Busy() const { return busy ? " (busy)" : ""; }
  static int Index(PathBox box) { return box == PathBox::kInput ? 0 : 1; }

  std::u16string paths[2];
  std::vector<std::u16string> status;
  std::vector<std::string> events;
  std::deque<std::optional<std::u16string>> picks;
  bool answerOk = true;
  bool busy = false;
  // Starts out true, so a greyed item in the menu cases can come just from a call by the logic.
  bool checkEnabled = true;
  std::vector<std::string> windows;
  std::optional<std::u16string> generated;
  // Null means that the chart opens normally. An exception_ptr can hold a thrown object of any
  // type, even one that is no std::exception.
  std::exception_ptr failChart;
};

constexpr std::u16string_view kInput = u"/poll/graphbase.txt";
constexpr std::u16string_view kOutput = u"/poll/goutput.txt";

// The smallest poll that runs to its end: a control file with one character and one vote, k-0, and
// the log k that it names. The log is stored as logs/k.dat, with the folder as the control file
// writes it and not under /poll.
void PutPoll(MemoryTextFiles& files) {
  files.Put(kInput, File({"logs", "テスト", "k", "■キャラクターさくら", "k-0, ", "以上"}));
  files.Put(u"logs/k.dat", File({Post(1, 0, 0)}));
}

TEST(FormLogic, LoadPutsTheDefaultsOfTheCurrentDirectoryInTheBoxes) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic(view, files).Load();
  // Compared with the path functions instead of fixed text, because the defaults depend on the
  // directory the test runs in.
  EXPECT_EQ(view.paths[0], DefaultInputPath(CurrentDirectory()));
  EXPECT_EQ(view.paths[1], DefaultOutputPath(CurrentDirectory()));
  EXPECT_TRUE(view.events.empty());
}

// The start file is remembered for both boxes together and changes when a file is chosen, not when
// a picker is cancelled.
TEST(FormLogic, PickStartsFromTheLastChosenFileOfEitherBoxAndCancelKeepsTheBox) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic logic(view, files);
  // These texts must not turn up as start files: the first two pickers start from an empty path
  // although the input box says "in".
  view.paths[0] = u"in";
  view.paths[1] = u"out";
  view.picks = {std::nullopt, u"C:\\a.txt", std::nullopt, u"C:\\b.txt"};
  logic.Pick(PathBox::kInput);
  EXPECT_EQ(view.paths[0], u"in");
  logic.Pick(PathBox::kInput);
  logic.Pick(PathBox::kOutput);
  EXPECT_EQ(view.paths[1], u"out");
  logic.Pick(PathBox::kOutput);
  EXPECT_EQ(view.paths[0], u"C:\\a.txt");
  EXPECT_EQ(view.paths[1], u"C:\\b.txt");
  // The output picker starts from C:\a.txt, the file chosen for the input box just before. Its
  // cancelled first try leaves that as it was, so the second try starts there too.
  const std::vector<std::string> expected = {
      "open from '' filter *.txt", "open from '' filter *.txt",
      "open from 'C:\\a.txt' filter *.txt", "open from 'C:\\a.txt' filter *.txt"};
  EXPECT_EQ(view.events, expected);
}

TEST(FormLogic, PickOffersAllFilesThenTextFiles) {
  // Ends the test if the count is wrong, since the lines below index both entries. The preselected
  // index 1 is the text filter, which agrees with the *.txt in the recorded events.
  ASSERT_EQ(kPickFilters.size(), 2u);
  EXPECT_EQ(kPickFilters[0].caption, u"すべてのファイル (*.*)");
  EXPECT_EQ(kPickFilters[0].pattern, u"*.*");
  EXPECT_EQ(kPickFilters[1].caption, u"テキスト ファイル (*.txt)");
  EXPECT_EQ(kPickFilters[1].pattern, u"*.txt");
  EXPECT_EQ(kPreselectedFilter, 1u);
}

// Each case: whether a table is there before, the answer to the question, and what the window
// then saw. The run works under the wait cursor, its boxes show the normal one, and the wait
// cursor is off after every run.
struct ExecuteCase {
  const char* name;
  bool inputThere;
  bool tableThere;
  bool answerOk;
  RunOutcome outcome;
  // Holds the expected calls with their busy suffix, so a case fixes both their order and the
  // cursor at each.
  std::vector<std::string> events;
  std::size_t statusLines;
};

class FormLogicExecute : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(FormLogicExecute, RunsWithTheBoxesPathsUnderTheWaitCursor) {
  const ExecuteCase& c = GetParam();
  FakeView view;
  MemoryTextFiles files;
  if (c.inputThere) PutPoll(files);
  // That the file exists is what leads to the question.
  if (c.tableThere) files.Put(kOutput, "OLD");
  view.paths[0] = std::u16string(kInput);
  view.paths[1] = std::u16string(kOutput);
  // A leftover line from an earlier run: the cases that expect 0 lines would find 1 if the status
  // were not cleared first.
  view.status = {u"from before"};
  view.answerOk = c.answerOk;
  EXPECT_EQ(FormLogic(view, files).Execute().outcome, c.outcome);
  EXPECT_EQ(view.events, c.events);
  EXPECT_EQ(view.status.size(), c.statusLines);
  EXPECT_FALSE(view.busy);
}

// MissingInput gets its message after the clear and ends as stopped. KeepOnCancel asks the same
// question as ReplaceOnOk but ends as declined, which is a separate outcome, with nothing printed.
// The runs that finish print three lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormLogicExecute,
    ::testing::Values(
        ExecuteCase{"Finished", true, false, true, RunOutcome::kFinished, {"clear (busy)"}, 3},
        ExecuteCase{
            "MissingInput",
            false,
            false,
            true,
            RunOutcome::kStopped,
            {"clear (busy)", "message Input file が存在しません\nファイル: /poll/graphbase.txt"},
            0},
        ExecuteCase{"ReplaceOnOk",
                    true,
                    true,
                    true,
                    RunOutcome::kFinished,
                    {"clear (busy)", "question Output file は存在しますが、そのまま実行しますか？"},
                    3},
        ExecuteCase{"KeepOnCancel",
                    true,
                    true,
                    false,
                    RunOutcome::kDeclined,
                    {"clear (busy)", "question Output file は存在しますが、そのまま実行しますか？"},
                    0}),
    [](const ::testing::TestParamInfo<ExecuteCase>& info) { return info.param.name; });

constexpr std::u16string_view kSecondTable = u"/poll/second.txt";

// Each case: a series of menu commands and runs (with the input there or not), and the windows
// that opened, in order, with whether 検票 was offered after each step.
struct MenuCase {
  const char* name;
  std::vector<std::string> steps;  // "run", "stop" (a run without input), "chart", "check"
  std::vector<std::string> windows;
  // Needs one entry for each step, as the test compares the whole vector.
  std::vector<bool> checkOffered;  // after each step
};

class FormLogicMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(FormLogicMenu, ChartAndCheckFollowTheLastFinishedRun) {
  const MenuCase& c = GetParam();
  FakeView view;
  MemoryTextFiles files;
  // One vote in time and one for a post the log does not have: the check finds one.
  files.Put(kInput, File({"logs", "テスト", "k", "■キャラクターさくら", "k-0, k-9, ", "以上"}));
  files.Put(u"logs/k.dat", File({Post(1, 0, 0)}));
  FormLogic logic(view, files);
  // Load comes first as in the real window, and its default paths are then replaced with the ones
  // of this poll.
  logic.Load();
  view.paths[0] = std::u16string(kInput);
  view.paths[1] = std::u16string(kOutput);
  std::vector<bool> offered;
  for (const std::string& step : c.steps) {
    if (step == "run" || step == "stop") {
      // A stop is a run whose input does not exist. The path is set anew at each run, so a case
      // can mix both kinds in any order.
      view.paths[0] = step == "run" ? std::u16string(kInput) : u"/poll/none.txt";
      logic.Execute();
      // Moving the output box after each run means that a chart which read the box instead of the
      // run would suggest second.png too early.
      view.paths[1] = std::u16string(kSecondTable);  // the chart keeps the run's own table
    } else if (step == "chart") {
      logic.ViewChart();
    } else {
      logic.ViewCheck();
    }
    // Taken after each step and not just after runs, so a chart or check command that changed the
    // menu item would be noticed.
    offered.push_back(view.checkEnabled);
  }
  EXPECT_EQ(view.windows, c.windows);
  EXPECT_EQ(offered, c.checkOffered);
}

// In the stop case the run sends 1 finding and the stop sends 0, which greys the item and empties
// the check window, yet the chart still shows the first run's table. In the last case the second
// run writes to the path set after the first, so its chart suggests second.png.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormLogicMenu,
    ::testing::Values(
        MenuCase{"CheckGreyedBeforeARun", {"check"}, {"check 0"}, {false}},
        MenuCase{"RunOffersItsFindings", {"run", "check"}, {"update 1", "check 1"}, {true, true}},
        MenuCase{"StopGreysTheCheckAgainButKeepsTheChart",
                 {"run", "stop", "check", "chart"},
                 {"update 1", "update 0", "check 0", "chart テスト save /poll/goutput.png"},
                 {true, false, false, false}},
        MenuCase{"ChartOfTheRunSavesBesideItsTable",
                 {"run", "chart", "run", "chart"},
                 {"update 1", "chart テスト save /poll/goutput.png", "update 1",
                  "chart テスト save /poll/second.png"},
                 {true, true, true, true}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// With no finished run to draw from, the table is read from the file named in the output box. The
// first call finds no file there; the second uses the same object and succeeds once the file
// exists.
TEST(FormLogic, ChartWithoutARunReadsTheOutputBoxAndSaysWhatIsWrong) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic logic(view, files);
  view.paths[1] = u"/poll/table.txt";
  logic.ViewChart();
  EXPECT_EQ(view.events, std::vector<std::string>{
                             "message " + Utf8(messages::CannotOpenTable(u"/poll/table.txt"))});
  files.Put(u"/poll/table.txt", ReadBytes(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"));
  logic.ViewChart();
  // A table read from a file is titled with its file name, while a chart of a run carries the
  // poll's title.
  EXPECT_EQ(view.windows, std::vector<std::string>{"chart table.txt save /poll/table.png"});
}

TEST(FormLogic, OpenTableStartsFromTheOutputBoxAndChartsTheChosenTable) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic logic(view, files);
  view.paths[1] = u"/poll/goutput.txt";
  files.Put(u"/poll/bad.txt", "Charactor\tA\r\n");
  files.Put(u"/poll/good.txt", ReadBytes(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"));
  // The three calls meet a cancel, a file that is refused as a table, and a good one.
  view.picks = {std::nullopt, u"/poll/bad.txt", u"/poll/good.txt"};
  for (int i = 0; i < 3; ++i) logic.OpenTable();
  // Three pickers and one message: open, open, message, open. The message is therefore at index 2,
  // right after the picker that chose the bad file.
  ASSERT_EQ(view.events.size(), 4u);
  EXPECT_EQ(view.events[0], "open from '/poll/goutput.txt' filter *.txt");
  // Searching backwards from position 0 can match just at the start, so this tests for a prefix;
  // the event is printed if it fails.
  EXPECT_EQ(view.events[2].rfind("message 表ファイル", 0), 0u) << view.events[2];
  EXPECT_EQ(view.windows, std::vector<std::string>{"chart good.txt save /poll/good.png"});
  EXPECT_EQ(kTableFilters[0].pattern, u"*.txt");
}

TEST(FormLogic, ExtractionStartsFromTheInputBoxAndPutsTheGeneratedFileThere) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic logic(view, files);
  // The backslashes and the drive letter show that the proposed output path is worked out from the
  // text of the box.
  view.paths[0] = u"C:\\poll\\graphbase.txt";
  logic.Extract();  // closed without extracting: the box stays
  EXPECT_EQ(view.paths[0], u"C:\\poll\\graphbase.txt");
  view.generated = u"C:\\poll\\made.txt";
  logic.Extract();
  EXPECT_EQ(view.paths[0], u"C:\\poll\\made.txt");
  const std::string opened = "extract C:\\poll\\graphbase.txt to C:\\poll\\graphbase_抽出.txt";
  // Both calls give the same line, because the input box still held the old path when the second
  // dialog opened; the new path is put there after it closes.
  EXPECT_EQ(view.windows, (std::vector<std::string>{opened, opened}));
}

TEST(FormLogic, ThrowingHandlerShowsAMessageAndTheWindowGoesOn) {
  struct Case {
    std::exception_ptr error;
    std::string message;
  };
  // The three ways a handler can fail: out of memory has its own text, a std::exception adds its
  // what() as the reason, and the thrown number 42 has no text to quote, so the reason line is
  // left out.
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "message メモリが足りないため実行できません"},
      {std::make_exception_ptr(std::runtime_error("disk gone")),
       "message 予期しないエラーのため、この操作を中止しました\n理由: disk gone"},
      {std::make_exception_ptr(42), "message 予期しないエラーのため、この操作を中止しました"},
  };
  for (const Case& c : cases) {
    FakeView view;
    MemoryTextFiles files;
    FormLogic logic(view, files);
    // A good table, so that the chart gets as far as ShowChart and the error prepared there is the
    // one that is met.
    files.Put(u"/t.txt", ReadBytes(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"));
    view.paths[1] = u"/t.txt";
    view.failChart = c.error;
    logic.ViewChart();
    // The exception does not leave ViewChart; it ends as exactly one message.
    EXPECT_EQ(view.events, std::vector<std::string>{c.message});
    logic.About();  // the next event is handled as ever
    // About adds one event to the one already there, which shows that the logic can still be used
    // after the failure.
    EXPECT_EQ(view.events.size(), 2u);
  }
}

TEST(FormLogic, ExitEndsTheProcess) {
  FakeView view;
  MemoryTextFiles files;
  // The logic asks the view to end the process, which is why a test can call this and go on.
  FormLogic(view, files).Exit();
  EXPECT_EQ(view.events, std::vector<std::string>{"exit"});
}

}  // namespace
}  // namespace kelvora
