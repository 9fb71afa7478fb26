// The extraction dialog's behaviour once for both windows: a recording view over a fake
// extraction, events in, the calls the view and the extraction got out.

#include "form/extract_presenter.h"

#include <gtest/gtest.h>

#include <deque>
#include <new>

#include "platform/window_services.h"
#include "support/memory_text_files.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::Utf8;

// Stands in for the dialog's boxes as well as recording: what the presenter writes with
// SetFieldText is what it reads back with FieldText, so a test types into a box by setting it
// here.
class RecordingExtractView : public ExtractView {
 public:
  std::u16string FieldText(ExtractField field) const override {
    return fields[static_cast<std::size_t>(field)];
  }
  void SetFieldText(ExtractField field, std::u16string_view text) override {
    fields[static_cast<std::size_t>(field)] = std::u16string(text);
  }
  void FocusField(ExtractField field) override {
    calls.push_back("focus " + Utf8(ExtractFieldName(field)));
  }
  // The busy suffix shows whether the wait cursor was on at the time of this call. SetBusy itself
  // adds no line, so the suffixes are how the tests see when it changed.
  void ClearStatus() override {
    status.clear();
    calls.push_back("clear" + Busy());
  }
  // Status lines are kept apart from calls, so the tests that compare calls need not list them.
  void PrintLine(std::u16string_view text) override { status.emplace_back(text); }
  std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override {
    calls.push_back("open from '" + Utf8(startFile) + "' " + Utf8(filters[preselected].pattern));
    return Next();
  }
  // The script holds plain paths for both dialogs; a chosen one is wrapped here with filter index
  // 0, and an empty one stays a cancel.
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override {
    calls.push_back("save from '" + Utf8(startFile) + "' " + Utf8(filters[preselected].pattern));
    std::optional<std::u16string> file = Next();
    if (!file) return std::nullopt;
    return SaveChoice{*file, 0};
  }
  void Message(std::u16string_view text) override {
    calls.push_back("message " + Utf8(text) + Busy());
  }
  // Answers yes each time, so an extraction that asks goes on to its summary.
  bool Question(std::u16string_view text) override {
    calls.push_back("question " + Utf8(text) + Busy());
    return true;
  }
  void SetBusy(bool on) override { busy = on; }

  std::string Busy() const { return busy ? " (busy)" : ""; }
  // A test must queue one pick for each dialog it opens, as front() needs a non-empty deque.
  std::optional<std::u16string> Next() {
    std::optional<std::u16string> answer = picks.front();
    picks.pop_front();
    return answer;
  }

  // Indexed by the value of ExtractField: in the tests 0 is the skeleton box and 1 the output box.
  std::array<std::u16string, kExtractFieldCount> fields;
  std::vector<std::u16string> status;
  std::vector<std::string> calls;
  std::deque<std::optional<std::u16string>> picks;
  bool busy = false;
};

// Records the options it was given; talks to the window as an extraction does, then returns
// the summary it was told to.
struct FakeExtraction {
  // The options are recorded before anything can throw, so a test can see what a failing run was
  // given. The line is printed first too, then the question is asked if wanted, and the exception
  // comes last.
  extract::ExtractSummary Run(const extract::ExtractOptions& options, WindowServices& window,
                              TextFiles&) {
    given.push_back(options);
    window.PrintLine(u"ログを読みました");
    if (ask) window.AskOkCancel(u"出力ファイルは存在します");
    if (throws) throw std::bad_alloc();
    return summary;
  }
  // The returned function keeps a pointer to this object, so the fake must outlive the presenter
  // that holds the function and must not be moved meanwhile.
  ExtractPresenter::Extraction Function() {
    return [this](const extract::ExtractOptions& o, WindowServices& w, TextFiles& f) {
      return Run(o, w, f);
    };
  }
  std::vector<extract::ExtractOptions> given;
  // Left at its defaults, the summary counts as a run that did not finish; tests that need a
  // finished one assign Finished().
  extract::ExtractSummary summary;
  bool ask = false;
  bool throws = false;
};

// The figures agree with each other: the kinds 90 + 6 + 4 give the 100 posts with markers, and the
// first kind equals the 90 counted votes.
extract::ExtractSummary Finished() {
  extract::ExtractSummary summary;
  summary.outcome = RunOutcome::kFinished;
  summary.pollDate = u"2004/01/01";
  summary.postsRead = 120;
  summary.postsWithMarkers = 100;
  summary.countedVotes = 90;
  summary.kinds = {{u"数えた", 90}, {u"再投票", 6}, {u"締切後", 4}};
  return summary;
}

// The order of the members matters: dialog is built from the three above it and is destroyed
// before them, so the function it holds does not outlive the fake.
class ExtractPresenterTest : public ::testing::Test {
 protected:
  RecordingExtractView view;
  MemoryTextFiles files;
  FakeExtraction extraction;
  ExtractPresenter dialog{view, files, extraction.Function()};
};

TEST_F(ExtractPresenterTest, BoxesStartFromTheSkeletonAndTheDefaults) {
  dialog.Load(u"C:\\poll\\graphbase.txt", u"C:\\poll\\graphbase_抽出.txt");
  // In the order of the boxes: the two paths given to Load, an empty date, opening and closing
  // time, votes per post, and the pair of markers. The paths are taken as they are given, without
  // a look at the files.
  const std::array<std::u16string, kExtractFieldCount> expected = {u"C:\\poll\\graphbase.txt",
                                                                   u"C:\\poll\\graphbase_抽出.txt",
                                                                   u"",
                                                                   u"0:00:00",
                                                                   u"23:00:59",
                                                                   u"1",
                                                                   u"<<,>>"};
  EXPECT_EQ(view.fields, expected);
  EXPECT_FALSE(dialog.Generated());
}

TEST(ExtractedBeside, PutsTheOutputBesideTheSkeletonUnderAName) {
  // The name goes in before the extension, which keeps its case. A dot counts just in the last
  // path part and not at its start: a.b\poll and .hidden have no extension and get .txt. An empty
  // path stays empty rather than becoming a bare suffix.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"/poll/graphbase.txt", u"/poll/graphbase_抽出.txt"},
      {u"C:\\poll\\a.b\\poll.TXT", u"C:\\poll\\a.b\\poll_抽出.TXT"},
      {u"C:\\poll\\a.b\\poll", u"C:\\poll\\a.b\\poll_抽出.txt"},
      {u"/poll/.hidden", u"/poll/.hidden_抽出.txt"},
      {u"poll.txt", u"poll_抽出.txt"},
      {u"", u""},
  };
  for (const auto& [skeleton, output] : cases) EXPECT_EQ(ExtractedBeside(skeleton), output);
}

// The output box starts with a path of the user's own, to show that a newly picked skeleton
// replaces even that, while a cancelled picker changes neither box.
TEST_F(ExtractPresenterTest, PickersStartFromTheirBoxesAndTheSkeletonMovesTheOutput) {
  dialog.Load(u"/p/a.txt", u"/p/mine.txt");
  // Used up in this order: skeleton cancelled, skeleton chosen, output cancelled, output chosen.
  view.picks = {std::nullopt, u"/q/b.txt", std::nullopt, u"/r/out.txt"};
  dialog.PickSkeleton();  // cancelled: both boxes stay
  EXPECT_EQ(view.fields[1], u"/p/mine.txt");
  dialog.PickSkeleton();
  EXPECT_EQ(view.fields[0], u"/q/b.txt");
  EXPECT_EQ(view.fields[1], u"/q/b_抽出.txt");
  dialog.PickOutput();
  EXPECT_EQ(view.fields[1], u"/q/b_抽出.txt");
  dialog.PickOutput();
  EXPECT_EQ(view.fields[1], u"/r/out.txt");
  // The leading clear comes from Load, with no wait cursor. Each picker appears twice with the
  // same start because the cancelled first try left its box unchanged.
  EXPECT_EQ(view.calls, (std::vector<std::string>{
                            "clear", "open from '/p/a.txt' *.txt", "open from '/p/a.txt' *.txt",
                            "save from '/q/b_抽出.txt' *.txt", "save from '/q/b_抽出.txt' *.txt"}));
}

// Each case: one box's text, then what the extraction got or the message and the box focused.
struct FieldCase {
  const char* name;
  ExtractField field;
  std::u16string text;
  std::string message;  // empty: accepted
};

// A parameterised suite cannot use the plain fixture above, so the test builds the same four
// objects itself, in the same order.
class ExtractPresenterFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ExtractPresenterFields, EachBoxIsReadAsTheCommandLineReadsItOrNamed) {
  const FieldCase& c = GetParam();
  RecordingExtractView view;
  MemoryTextFiles files;
  FakeExtraction extraction;
  ExtractPresenter dialog(view, files, extraction.Function());
  dialog.Load(u"/p/skeleton.txt", u"/p/out.txt");
  // Load has filled each box with an acceptable text, so the one changed here is the sole reason
  // for a refusal.
  view.SetFieldText(c.field, c.text);
  // Drops the clear that Load caused, so that what follows comes from Run alone.
  view.calls.clear();
  dialog.Run();
  // An accepted text means exactly one extraction, with the status cleared under the wait cursor
  // and no message or change of focus.
  if (c.message.empty()) {
    EXPECT_EQ(extraction.given.size(), 1u);
    EXPECT_EQ(view.calls, std::vector<std::string>{"clear (busy)"});
    return;
  }
  // A refused text stops the run before the extraction and before the status is cleared. The
  // message comes first and the focus after it, so the user lands in the box to correct.
  EXPECT_TRUE(extraction.given.empty());
  ASSERT_EQ(view.calls.size(), 2u);
  EXPECT_EQ(view.calls[0], "message " + c.message);
  EXPECT_EQ(view.calls[1], "focus " + Utf8(ExtractFieldName(c.field)));
}

using F = ExtractField;
// The cases sit at the edges of each rule. 29 February passes in 2004, a leap year, and fails in
// 2003. CloseBeforeOpen sets the closing time to 0:00:00, the same as the default opening time, so
// it shows that equal times are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractPresenterFields,
    ::testing::Values(
        FieldCase{"NoSkeleton", F::kSkeleton, u"", "ひな形の設定ファイルを指定してください"},
        FieldCase{"NoOutput", F::kOutput, u"", "出力する設定ファイルを指定してください"},
        FieldCase{"DateLeftEmpty", F::kPollDate, u"", ""},
        FieldCase{"Date", F::kPollDate, u"2004/02/29", ""},
        FieldCase{"NoSuchDay", F::kPollDate, u"2003/02/29",
                  "投票日が正しくありません (YYYY/MM/DD、空欄なら自動)\n投票日: 2003/02/29"},
        FieldCase{"ShortDate", F::kPollDate, u"04/01/01",
                  "投票日が正しくありません (YYYY/MM/DD、空欄なら自動)\n投票日: 04/01/01"},
        FieldCase{"OpenAtOne", F::kOpen, u"1:00:00", ""},
        FieldCase{"OpenTwoDigits", F::kOpen, u"01:00:00", ""},
        FieldCase{"OpenWithoutSeconds", F::kOpen, u"1:00",
                  "開始時刻が正しくありません (H:MM:SS、0:00:00 から 23:59:59)\n開始時刻: 1:00"},
        FieldCase{"OpenFullWidth", F::kOpen, u"１:00:00",
                  "開始時刻が正しくありません (H:MM:SS、0:00:00 から 23:59:59)\n開始時刻: "
                  "１:00:00"},
        FieldCase{"CloseHour24", F::kClose, u"24:00:00",
                  "締切時刻が正しくありません (H:MM:SS、0:00:00 から 23:59:59)\n締切時刻: "
                  "24:00:00"},
        FieldCase{"CloseBeforeOpen", F::kClose, u"0:00:00", ""},
        FieldCase{"PerPostTen", F::kPerPost, u"10", ""},
        FieldCase{"PerPostZero", F::kPerPost, u"0",
                  "1レスの票数が正しくありません (1 から 999 の数字)\n1レスの票数: 0"},
        FieldCase{"PerPostTooMany", F::kPerPost, u"1000",
                  "1レスの票数が正しくありません (1 から 999 の数字)\n1レスの票数: 1000"},
        FieldCase{"PerPostWord", F::kPerPost, u"十",
                  "1レスの票数が正しくありません (1 から 999 の数字)\n1レスの票数: 十"},
        FieldCase{"MarkersBraces", F::kMarkers, u"{{,}}", ""},
        FieldCase{"MarkersOne", F::kMarkers, u"<<",
                  "票の印が正しくありません (始め,終わり の形で空白なし。例: <<,>>)\n票の印: <<"},
        FieldCase{"MarkersSpaced", F::kMarkers, u"<< , >>",
                  "票の印が正しくありません (始め,終わり の形で空白なし。例: <<,>>)\n票の印: << "
                  ", >>"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// Each time is valid by itself, so just the comparison can refuse them: 12:00:00 is 43200 seconds
// and 1:00:00 is 3600. One message names both boxes, and the focus goes to the opening time.
TEST_F(ExtractPresenterTest, OpeningAfterClosingIsRefusedWithBothTimes) {
  dialog.Load(u"/p/s.txt", u"/p/o.txt");
  view.SetFieldText(F::kOpen, u"12:00:00");
  view.SetFieldText(F::kClose, u"1:00:00");
  view.calls.clear();
  dialog.Run();
  EXPECT_EQ(view.calls, (std::vector<std::string>{
                            "message 開始時刻が締切時刻より後です\n開始時刻: 12:00:00\n締切時刻: "
                            "1:00:00",
                            "focus 開始時刻"}));
}

TEST_F(ExtractPresenterTest, LongTextIsQuotedCut) {
  dialog.Load(u"/p/s.txt", u"/p/o.txt");
  // There is no comma in this text, so it is refused as a marker pair and quoted in the message.
  view.SetFieldText(F::kMarkers, std::u16string(300, u'x'));
  view.calls.clear();
  dialog.Run();
  ASSERT_FALSE(view.calls.empty());
  // The size is in bytes of UTF-8. The fixed words take about 110 of them, so all 300 letters
  // would bring the message to about 410 and over the limit.
  EXPECT_LT(view.calls[0].size(), 400u);
}

// Each value differs from its default, so a box that was not read would show up in the options.
TEST_F(ExtractPresenterTest, OptionsReachTheExtractionAsTheBoxesSayThem) {
  dialog.Load(u"/p/s.txt", u"/p/o.txt");
  view.SetFieldText(F::kPollDate, u"2004/01/02");
  view.SetFieldText(F::kOpen, u"0:30:00");
  view.SetFieldText(F::kClose, u"22:59:59");
  view.SetFieldText(F::kPerPost, u"25");
  view.SetFieldText(F::kMarkers, u"[[,]]");
  dialog.Run();
  // An assertion that ends the test here, because the next line takes the first element.
  ASSERT_EQ(extraction.given.size(), 1u);
  const extract::ExtractOptions& o = extraction.given[0];
  EXPECT_EQ(o.skeletonPath, u"/p/s.txt");
  EXPECT_EQ(o.outputPath, u"/p/o.txt");
  EXPECT_EQ(o.pollDate, u"2004/01/02");
  // Times arrive as seconds since midnight: 0:30:00 is 1800, and 22:59:59 is 79200 + 3540 + 59 =
  // 82799.
  EXPECT_EQ(o.openSeconds, 30 * 60);
  EXPECT_EQ(o.closeSeconds, 22 * 3600 + 59 * 60 + 59);
  EXPECT_EQ(o.perPost, 25);
  EXPECT_EQ(o.openMarker, u"[[");
  EXPECT_EQ(o.closeMarker, u"]]");
  // The dialog has no boxes for these four, so they must reach the extraction with the values
  // expected here whatever the user typed.
  EXPECT_TRUE(o.listPath.empty());
  EXPECT_TRUE(o.codePattern.empty());
  EXPECT_EQ(o.revote, extract::Revote::kFirst);
  EXPECT_FALSE(o.strict);
}

TEST_F(ExtractPresenterTest, FinishedExtractionShowsItsSummaryAndKeepsTheFile) {
  extraction.summary = Finished();
  extraction.ask = true;
  dialog.Load(u"/p/s.txt", u"/p/o.txt");
  view.calls.clear();
  dialog.Run();
  // The question waits with the normal cursor; the wait cursor is off at the end.
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"clear (busy)", "question 出力ファイルは存在します"}));
  EXPECT_FALSE(view.busy);
  // The status shows the extraction's own line first, then the summary lines, then the hint about
  // closing the dialog. SummaryLines is called here as well, so this test pins the order and not
  // the wording of the summary.
  std::vector<std::u16string> expected = {u"ログを読みました"};
  for (const std::u16string& line : extract::SummaryLines(extraction.summary))
    expected.push_back(line);
  expected.push_back(u"閉じると、作った設定ファイルが Input file に入ります (実行で表を作れます)");
  EXPECT_EQ(view.status, expected);
  // The path is kept for whoever opened the dialog to fetch after it closes; it is empty unless an
  // extraction finished.
  EXPECT_EQ(dialog.Generated(), u"/p/o.txt");
}

TEST_F(ExtractPresenterTest, StoppedExtractionKeepsNoFile) {
  dialog.Load(u"/p/s.txt", u"/p/o.txt");
  dialog.Run();  // the fake's summary says it stopped
  // A run that stopped adds neither summary nor hint; what the extraction printed itself is all
  // that stays.
  EXPECT_EQ(view.status, std::vector<std::u16string>{u"ログを読みました"});
  EXPECT_FALSE(dialog.Generated());
}

TEST_F(ExtractPresenterTest, FailureInTheExtractionIsAMessageAndTheCursorComesBack) {
  extraction.throws = true;
  dialog.Load(u"/p/s.txt", u"/p/o.txt");
  view.calls.clear();
  dialog.Run();
  // The exception is caught inside Run, and the message has no busy suffix, so the wait cursor was
  // already off when the box appeared.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"clear (busy)",
                                                  "message メモリが足りないため実行できません"}));
  EXPECT_FALSE(view.busy);
  EXPECT_FALSE(dialog.Generated());
}

// The caption ひな形(&S): loses the mnemonic in brackets and the colon, which leaves the name used in
// messages and by the recorded focus calls.
TEST(ExtractFieldName, IsTheCaptionWithoutItsMnemonic) {
  EXPECT_EQ(ExtractFieldName(ExtractField::kSkeleton), u"ひな形");
  EXPECT_EQ(ExtractFieldName(ExtractField::kPerPost), u"1レスの票数");
  EXPECT_EQ(kExtractFieldCaptions[0], u"ひな形(&S):");
}

}  // namespace
}  // namespace kelvora
