// The chart window's behaviour once for both windows: a recording view, events in, the calls
// the view got out.

#include "form/chart_presenter.h"

#include <gtest/gtest.h>

#include <deque>
#include <new>

#include "chart/chart_files.h"
#include "support/chart_tables.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::Twelve;
using testing::Utf8;

std::string Joined(const std::vector<std::size_t>& values) {
  std::string text;
  for (std::size_t v : values) {
    if (!text.empty()) text += ',';
    text += std::to_string(v);
  }
  return text;
}

// Records every call as a line ("top 3", "draw 1,2,3") and answers the save dialog from a
// script.
class RecordingChartView : public ChartWindowView {
 public:
  void SetTitle(std::u16string_view title) override { calls.push_back("title " + Utf8(title)); }
  void SetCharacters(std::span<const std::u16string> rows) override {
    this->rows.assign(rows.begin(), rows.end());
    calls.push_back("rows " + std::to_string(rows.size()));
  }
  void SetTicks(const std::vector<bool>& ticked) override {
    std::string marks;
    for (bool t : ticked) marks += t ? 'x' : '.';
    calls.push_back("ticks " + marks);
  }
  void SetTopRange(int least, int most) override {
    calls.push_back("range " + std::to_string(least) + "-" + std::to_string(most));
  }
  void SetTop(int count) override { calls.push_back("top " + std::to_string(count)); }
  void Draw(const ChartTable&, const ChartOptions& options) override {
    calls.push_back("draw " + Joined(options.characters.value()));
  }
  std::optional<std::string> EncodePng(const DisplayList& picture) override {
    calls.push_back("png " + std::to_string(picture.width) + "x" + std::to_string(picture.height));
    if (!pngWorks) return std::nullopt;
    return std::string("PNG");
  }
  void CopyPicture(const DisplayList& picture) override {
    calls.push_back("copy picture " + std::to_string(picture.width));
  }
  void CopyLines(std::span<const std::u16string> lines) override {
    calls.push_back("copy " + std::to_string(lines.size()) + " lines, first " + Utf8(lines[0]));
  }
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override {
    calls.push_back("save from '" + Utf8(startFile) + "' " + Utf8(filters[preselected].pattern));
    std::optional<SaveChoice> answer = saves.front();
    saves.pop_front();
    return answer;
  }
  void Message(std::u16string_view text) override { calls.push_back("message " + Utf8(text)); }

  std::vector<std::string> calls;
  std::vector<std::u16string> rows;
  std::deque<std::optional<SaveChoice>> saves;
  bool pngWorks = true;
};

// Keeps what was written; fails or throws for the paths told to.
class FakeChartFiles : public ChartFiles {
 public:
  FileResult Replace(std::u16string_view path, std::string_view bytes) override {
    if (path == u"/throws.png") throw std::bad_alloc();
    if (path.starts_with(u"/none/"))
      return FileResult::Failed(FileResult::Problem::kSystem, u"No such file or directory");
    written.emplace_back(Utf8(path), std::string(bytes.substr(0, 5)));
    return {};
  }
  std::vector<std::pair<std::string, std::string>> written;  // path and the first bytes
};

class ChartPresenterTest : public ::testing::Test {
 protected:
  RecordingChartView view;
  FakeChartFiles files;
  ChartPresenter chart{view, files};
};

TEST_F(ChartPresenterTest, TableFillsTheListInRankingOrderAndTicksTheTopTen) {
  chart.SetTable(Twelve(), u"/poll/goutput.png");
  const std::vector<std::string> expected = {
      "title グラフ - テスト",    "rows 12", "range 1-12", "top 10", "ticks xxxxxxxxxx..",
      "draw 1,2,3,10,9,8,7,6,5,4"};
  EXPECT_EQ(view.calls, expected);
  EXPECT_EQ(view.rows[0], u"1位 B (50票)");
  EXPECT_EQ(view.rows[1], u"2位 C (30票)");
  EXPECT_EQ(view.rows[2], u"2位 D (30票)");  // equal counts share a rank
  EXPECT_EQ(view.rows[11], u"12位 L (0票)");
  EXPECT_EQ(chart.SavedOptions().width, 1200);
  EXPECT_EQ(chart.SavedOptions().height, 800);
}

TEST_F(ChartPresenterTest, SmallAndEmptyTablesKeepTheCountWithinThem) {
  chart.SetTable(testing::Finals({{"A", 1}, {"B", 2}}), u"");
  EXPECT_EQ(view.calls[2], "range 1-2");
  EXPECT_EQ(view.calls[3], "top 2");
  view.calls.clear();
  chart.SetTable(ChartTable{}, u"");
  EXPECT_EQ(view.calls, (std::vector<std::string>{"title グラフ - ", "rows 0", "range 0-0", "top 0",
                                                  "ticks ", "draw "}));
}

// Each case: what the count box says, and the characters then drawn.
TEST_F(ChartPresenterTest, TopCountTicksThatManyWithinOneToAll) {
  chart.SetTable(Twelve(), u"");
  struct Case {
    std::int64_t typed;
    int top;
    std::string ticks;
  };
  const Case cases[] = {
      {3, 3, "xxx........."},  {1, 1, "x..........."},
      {0, 1, "x..........."},  // an empty or zero box shows the leader, not nothing
      {-5, 1, "x..........."}, {99, 12, "xxxxxxxxxxxx"},  // all of them, no more
  };
  for (const Case& c : cases) {
    view.calls.clear();
    chart.TopChanged(c.typed);
    EXPECT_EQ(chart.Top(), c.top) << c.typed;
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0], "ticks " + c.ticks) << c.typed;
  }
}

// Each case: a tick set or taken, then whether the count followed and what was drawn.
TEST_F(ChartPresenterTest, TicksChooseAnyCharactersAndTheCountFollowsATop) {
  chart.SetTable(Twelve(), u"");
  chart.TopChanged(3);
  struct Case {
    std::size_t row;
    bool ticked;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      // Unticking the leader shows the others; the count stays, as the ticks are no longer a top.
      {0, false, {"draw 2,3"}},
      {11, true, {"draw 2,3,11"}},
      {11, false, {"draw 2,3"}},
      // Ticks that are exactly the top ones set the count.
      {0, true, {"top 3", "draw 1,2,3"}},
      {3, true, {"top 4", "draw 1,2,3,10"}},
      {3, true, {}},   // no change
      {99, true, {}},  // no such row
  };
  for (const Case& c : cases) {
    view.calls.clear();
    chart.TickChanged(c.row, c.ticked);
    EXPECT_EQ(view.calls, c.calls) << c.row << (c.ticked ? " ticked" : " unticked");
  }
  EXPECT_EQ(chart.Top(), 4);
  EXPECT_EQ(*chart.SavedOptions().characters, (std::vector<std::size_t>{1, 2, 3, 10}));
}

// Each case: the save dialog's answer, then the file written (or the message) and where the
// next dialog starts.
TEST_F(ChartPresenterTest, SaveWritesTheTypeChosenAndAddsItsEnding) {
  struct Case {
    std::optional<SaveChoice> answer;
    std::string written;  // path, first bytes; empty for nothing
    std::string message;
    std::string nextStart;
  };
  const Case cases[] = {
      {std::nullopt, "", "", "/poll/goutput.png"},
      {SaveChoice{u"/a/chart", 0}, "/a/chart.png PNG", "", "/a/chart.png"},
      {SaveChoice{u"/a/chart.PNG", 0}, "/a/chart.PNG PNG", "", "/a/chart.PNG"},
      {SaveChoice{u"/a/chart", kSvgFilter}, "/a/chart.svg <?xml", "", "/a/chart.svg"},
      {SaveChoice{u"/a/chart.png", kSvgFilter}, "/a/chart.png.svg <?xml", "", "/a/chart.png.svg"},
      {SaveChoice{u"/none/c.png", 0}, "",
       "message グラフを書き込めません\nファイル: /none/c.png\n理由: No such file or directory",
       "/none/c.png"},
      {SaveChoice{u"/throws.png", 0}, "", "message メモリが足りないため実行できません",
       "/throws.png"},
  };
  for (const Case& c : cases) {
    RecordingChartView view;
    FakeChartFiles files;
    ChartPresenter chart(view, files);
    chart.SetTable(testing::SampleTable(), u"/poll/goutput.png");
    view.calls.clear();
    view.saves = {c.answer, std::nullopt};
    chart.Save();
    const std::string written =
        files.written.empty() ? "" : files.written[0].first + " " + files.written[0].second;
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(view.calls[0], "save from '/poll/goutput.png' *.png");
    EXPECT_EQ(view.calls.back().rfind("message", 0) == 0 ? view.calls.back() : "", c.message);
    view.calls.clear();
    chart.Save();
    EXPECT_EQ(view.calls[0], "save from '" + c.nextStart + "' *.png");
  }
  EXPECT_EQ(kPictureFilters[kSvgFilter].caption, u"SVG 画像 (*.svg)");
}

TEST_F(ChartPresenterTest, PictureTheToolkitCannotMakeIsReportedAndNothingWritten) {
  chart.SetTable(testing::SampleTable(), u"");
  view.pngWorks = false;
  view.saves = {SaveChoice{u"/a/c.png", 0}};
  chart.Save();
  EXPECT_TRUE(files.written.empty());
  EXPECT_EQ(view.calls.back(), "message グラフを書き込めません\nファイル: /a/c.png");
  EXPECT_EQ(view.calls[view.calls.size() - 2], "png 1200x800");
}

TEST_F(ChartPresenterTest, CopiesThePictureAtTheSavedSizeAndTheRanking) {
  chart.SetTable(testing::SampleTable(), u"");
  view.calls.clear();
  chart.CopyPicture();
  chart.CopyRanking();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"copy picture 1200",
                                                  "copy 4 lines, first 1位 29票 夏目ひなた"}));
}

}  // namespace
}  // namespace kelvora
