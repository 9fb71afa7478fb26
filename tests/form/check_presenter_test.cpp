// The 検票 window's behaviour once for both windows: a recording view, events in, the calls
// the view got out.

#include "form/check_presenter.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/memory_text_files.h"
#include "support/text.h"

namespace kelvora {
namespace {

using check::Finding;
using check::Kind;
using testing::Utf8;

// Records every call as a line and keeps the rows shown, column by column.
class RecordingCheckView : public CheckWindowView {
 public:
  // Joins the items with " | " so that one call stays one string to compare. The separator goes in
  // once the text has something in it, so the first item gets none in front.
  void SetKinds(std::span<const std::u16string> items) override {
    std::string text;
    for (const std::u16string& item : items) {
      if (!text.empty()) text += " | ";
      text += Utf8(item);
    }
    calls.push_back("kinds " + text);
  }
  // The numbers in shown are indexes into table. The rows are copied in that order, so a test can
  // read them after the call without depending on how long the table lives. The call line keeps
  // just how many there were.
  void SetRows(const check::Table& table, std::span<const std::size_t> shown) override {
    rows.clear();
    for (std::size_t r : shown) rows.push_back(table[r]);
    calls.push_back("rows " + std::to_string(shown.size()));
  }
  void SetSortMark(int column, bool ascending) override {
    calls.push_back("sort " + std::to_string(column) + (ascending ? " up" : " down"));
  }
  void SetCountText(std::u16string_view text) override { calls.push_back("count " + Utf8(text)); }
  void SetSaveEnabled(bool enabled) override { calls.push_back(enabled ? "save on" : "save off"); }
  // Takes the next scripted answer, so a test must queue one in saves for each dialog it causes:
  // front() on an empty deque is undefined. The preselected filter's pattern goes into the line,
  // which pins that choice too.
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override {
    calls.push_back("save from '" + Utf8(startFile) + "' " + Utf8(filters[preselected].pattern));
    std::optional<SaveChoice> answer = saves.front();
    saves.pop_front();
    return answer;
  }
  void Message(std::u16string_view text) override { calls.push_back("message " + Utf8(text)); }

  // The cells of one column, in the order shown.
  std::vector<std::string> Column(std::size_t column) const {
    // The column must exist in each row shown; the table has eight, 0 to 7.
    std::vector<std::string> cells;
    for (const check::Row& row : rows) cells.push_back(Utf8(row[column]));
    return cells;
  }

  std::vector<std::string> calls;
  std::vector<check::Row> rows;
  std::deque<std::optional<SaveChoice>> saves;
};

// Builds one finding whose vote follows from its post: post 120 gives the vote k-120. Character,
// key and note are the same in each, so the tests tell findings apart by kind, line and post.
Finding Found(Kind kind, std::int64_t line, std::u16string post) {
  Finding finding;
  finding.kind = kind;
  // Whole strings moved in: GCC 12 for MinGW warns falsely (restrict) on a literal assigned to
  // a string member of the finding.
  finding.character = std::u16string(u"さくら");
  finding.line = line;
  finding.key = std::u16string(u"k");
  finding.post = post;
  finding.vote = std::u16string(u"k-").append(post);
  finding.note = std::u16string(u"説明");
  return finding;
}

// In control-file order: lines 9, 28, 13, 6 … as a check gives them.
std::vector<Finding> Findings() {
  return {Found(Kind::kPastEnd, 9, u"45"), Found(Kind::kNoTime, 28, u"3"),
          Found(Kind::kPastEnd, 13, u"120"), Found(Kind::kPastDeadline, 6, u"x"),
          Found(Kind::kNoTime, 100, u"7")};
}

// The presenter is declared last because it is built from the other two: members are constructed
// in this order and destroyed in reverse, so view and files outlive it.
class CheckPresenterTest : public ::testing::Test {
 protected:
  RecordingCheckView view;
  MemoryTextFiles files;
  CheckPresenter check{view, files};
};

TEST_F(CheckPresenterTest, FindingsFillTheKindsWithCountsAndTheListAsListed) {
  check.SetFindings(Findings());
  // One SetFindings refreshes the whole window in this order. The first item counts all, 2 + 2 + 1
  // = 5, and column -1 in the sort mark means that no column is sorted yet.
  const std::vector<std::string> expected = {
      "kinds すべて (5) | ログの範囲外 (2) | 時刻なし (2) | 締切後 (1)", "rows 5", "sort -1 up",
      "count 5 / 5 件", "save on"};
  EXPECT_EQ(view.calls, expected);
  EXPECT_EQ(view.Column(2), (std::vector<std::string>{"9", "28", "13", "6", "100"}));
  EXPECT_EQ(check.Shown(), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

// A kind without findings gets no item, so just the one for all is left. The count line turns into
// a sentence instead of "0 / 0".
TEST_F(CheckPresenterTest, NoFindingsSayItAndOfferNoSave) {
  check.SetFindings({});
  EXPECT_EQ(view.calls, (std::vector<std::string>{"kinds すべて (0)", "rows 0", "sort -1 up",
                                                  "count 確認が必要な票はありません", "save off"}));
}

// Each case: the events after the findings are set, then the 行 column shown, the sort mark and
// the count line. 行 and 番号 sort as numbers (the others first), a second click turns the
// order round, and a new kind keeps the order.
struct ListCase {
  const char* name;
  std::vector<std::pair<std::string, int>> events;  // "kind" item or "click" column
  std::vector<std::string> lines;
  std::string sort;
  std::string count;
};

class CheckPresenterList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CheckPresenterList, KindAndColumnChooseTheRowsAndTheirOrder) {
  const ListCase& c = GetParam();
  RecordingCheckView view;
  MemoryTextFiles files;
  CheckPresenter check(view, files);
  check.SetFindings(Findings());
  for (const auto& [event, value] : c.events) {
    if (event == "kind") {
      check.KindChosen(static_cast<std::size_t>(value));
    } else {
      // The value is passed on as a signed number, so a case can also click column -1.
      check.ColumnClicked(value);
    }
  }
  EXPECT_EQ(view.Column(2), c.lines);
  // A refresh ends with sort, count and save, so the sort mark is third from the end and the count
  // second. Where an event is ignored, these are still the calls made by SetFindings.
  const std::size_t n = view.calls.size();
  EXPECT_EQ(view.calls[n - 3], c.sort);
  EXPECT_EQ(view.calls[n - 2], c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPresenterList,
    ::testing::Values(
        ListCase{"OneKind", {{"kind", 1}}, {"9", "13"}, "sort -1 up", "count 2 / 5 件"},
        ListCase{"BackToAll",
                 {{"kind", 2}, {"kind", 0}},
                 {"9", "28", "13", "6", "100"},
                 "sort -1 up",
                 "count 5 / 5 件"},
        ListCase{"NoSuchItemIsAll",
                 {{"kind", 9}},
                 {"9", "28", "13", "6", "100"},
                 "sort -1 up",
                 "count 5 / 5 件"},
        ListCase{"LineAsNumbers",
                 {{"click", 2}},
                 {"6", "9", "13", "28", "100"},
                 "sort 2 up",
                 "count 5 / 5 件"},
        ListCase{"SecondClickTurnsRound",
                 {{"click", 2}, {"click", 2}},
                 {"100", "28", "13", "9", "6"},
                 "sort 2 down",
                 "count 5 / 5 件"},
        ListCase{"PostNumbersWithTextFirst",
                 {{"click", 5}},
                 {"6", "28", "100", "9", "13"},
                 "sort 5 up",
                 "count 5 / 5 件"},
        ListCase{"OtherColumnStartsUp",
                 {{"click", 2}, {"click", 2}, {"click", 0}},
                 {"9", "13", "28", "100", "6"},
                 "sort 0 up",
                 "count 5 / 5 件"},
        ListCase{"KindKeepsTheOrder",
                 {{"click", 2}, {"click", 2}, {"kind", 2}},
                 {"100", "28"},
                 "sort 2 down",
                 "count 2 / 5 件"},
        ListCase{"NoSuchColumnIgnored",
                 {{"click", 8}, {"click", -1}},
                 {"9", "28", "13", "6", "100"},
                 "sort -1 up",
                 "count 5 / 5 件"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(CheckPresenterTest, SaveWritesTheRowsShownInTheOrderShownAsTheReport) {
  check.SetFindings(Findings());
  check.KindChosen(1);
  check.ColumnClicked(2);
  check.ColumnClicked(2);
  view.calls.clear();
  // One answer for each of the three saves below: a cancel, a success, and the one that meets the
  // failing file.
  view.saves = {std::nullopt, SaveChoice{u"/r.tsv", 0}, SaveChoice{u"/r.tsv", 0}};
  check.Save();  // cancelled
  EXPECT_FALSE(files.Get(u"/r.tsv"));
  check.Save();
  // The bytes are compared in Shift_JIS with CRLF line ends. The seventh cell is empty because
  // Found leaves that part of the finding unset, but its tab is still written.
  const std::string expected = testing::Sjis(
      "種類\tキャラクター\t行\t票\tキー\t番号\t3番目の欄\t説明\r\n"
      "ログの範囲外\tさくら\t13\tk-120\tk\t120\t\t説明\r\n"
      "ログの範囲外\tさくら\t9\tk-45\tk\t45\t\t説明\r\n");
  EXPECT_EQ(files.Get(u"/r.tsv").value_or("<none>"), expected);
  // The next dialog starts from the file saved last; a failure names the file and the reason.
  files.FailCreate(u"/r.tsv");
  check.Save();
  // The second dialog starts empty as well, because the cancelled one before it had given no file
  // to remember.
  const std::vector<std::string> calls = {
      "save from '' *.tsv;*.txt", "save from '' *.tsv;*.txt", "save from '/r.tsv' *.tsv;*.txt",
      "message 検票の表を書き込めません\nファイル: /r.tsv\n理由: "
      "Permission denied"};
  EXPECT_EQ(view.calls, calls);
}

TEST_F(CheckPresenterTest, ReasonIsShownRightAfterTheKind) {
  // No findings still give a table with its header row, so the column constants can be checked
  // against the captions they stand for.
  const check::Table header = check::FindingTable({});
  EXPECT_EQ(header.front()[kReasonColumn], u"説明");
  EXPECT_EQ(header.front()[kLineColumn], u"行");
  EXPECT_EQ(header.front()[kPostColumn], u"番号");
  EXPECT_EQ(kShownColumnOrder[0], 0);
  EXPECT_EQ(kShownColumnOrder[1], kReasonColumn);
  // Sorting a copy shows that the order is a permutation: a column listed twice would push another
  // one out, and that one would be missing from the list.
  std::array<int, 8> sorted = kShownColumnOrder;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));  // every column, once
}

}  // namespace
}  // namespace kelvora
