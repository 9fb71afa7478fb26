#include "form/form_logic.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/default_paths.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Post;
using testing::Utf8;

// A window that records every call in order ("busy on", "message: …") and answers the dialogs
// from a script.
class FakeView : public FormView {
 public:
  std::u16string PathText(PathBox box) const override { return paths[Index(box)]; }
  void SetPathText(PathBox box, std::u16string_view text) override {
    paths[Index(box)] = std::u16string(text);
  }
  void ClearStatus() override {
    status.clear();
    events.push_back("clear" + Busy());
  }
  void PrintLine(std::u16string_view text) override { status.emplace_back(text); }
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
  void SetBusy(bool on) override { busy = on; }
  void ExitProcess() override { events.push_back("exit"); }

  std::string Busy() const { return busy ? " (busy)" : ""; }
  static int Index(PathBox box) { return box == PathBox::kInput ? 0 : 1; }

  std::u16string paths[2];
  std::vector<std::u16string> status;
  std::vector<std::string> events;
  std::deque<std::optional<std::u16string>> picks;
  bool answerOk = true;
  bool busy = false;
};

constexpr std::u16string_view kInput = u"/poll/graphbase.txt";
constexpr std::u16string_view kOutput = u"/poll/goutput.txt";

void PutPoll(MemoryTextFiles& files) {
  files.Put(kInput, File({"logs", "テスト", "k", "■キャラクターさくら", "k-0, ", "以上"}));
  files.Put(u"logs/k.dat", File({Post(1, 0, 0)}));
}

TEST(FormLogic, LoadPutsTheDefaultsOfTheCurrentDirectoryInTheBoxes) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic(view, files).Load();
  EXPECT_EQ(view.paths[0], DefaultInputPath(CurrentDirectory()));
  EXPECT_EQ(view.paths[1], DefaultOutputPath(CurrentDirectory()));
  EXPECT_TRUE(view.events.empty());
}

TEST(FormLogic, PickStartsFromTheLastChosenFileOfEitherBoxAndCancelKeepsTheBox) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic logic(view, files);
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
  const std::vector<std::string> expected = {
      "open from '' filter *.txt", "open from '' filter *.txt",
      "open from 'C:\\a.txt' filter *.txt", "open from 'C:\\a.txt' filter *.txt"};
  EXPECT_EQ(view.events, expected);
}

TEST(FormLogic, PickOffersAllFilesThenTextFiles) {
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
  std::vector<std::string> events;
  std::size_t statusLines;
};

class FormLogicExecute : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(FormLogicExecute, RunsWithTheBoxesPathsUnderTheWaitCursor) {
  const ExecuteCase& c = GetParam();
  FakeView view;
  MemoryTextFiles files;
  if (c.inputThere) PutPoll(files);
  if (c.tableThere) files.Put(kOutput, "OLD");
  view.paths[0] = std::u16string(kInput);
  view.paths[1] = std::u16string(kOutput);
  view.status = {u"from before"};
  view.answerOk = c.answerOk;
  EXPECT_EQ(FormLogic(view, files).Execute().outcome, c.outcome);
  EXPECT_EQ(view.events, c.events);
  EXPECT_EQ(view.status.size(), c.statusLines);
  EXPECT_FALSE(view.busy);
}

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

TEST(FormLogic, ExitEndsTheProcess) {
  FakeView view;
  MemoryTextFiles files;
  FormLogic(view, files).Exit();
  EXPECT_EQ(view.events, std::vector<std::string>{"exit"});
}

}  // namespace
}  // namespace kelvora
