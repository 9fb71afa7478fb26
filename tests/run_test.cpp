/*
 * Runs the poll tally end to end against files held in memory and a window that records what it is
 * shown, then checks the table bytes, the messages, the status lines and the returned result. Poll
 * joins the two fakes: a test builds it from control-file lines, adds thread logs, calls Run once
 * and then inspects files and window. Two parameterized suites carry the bulk of the cases, one
 * for runs that finish with a given table and one for runs that stop with a message and leave the
 * old table alone. The remaining tests cover exact messages, the detailed result, exhausted memory
 * and the 16-bit limits. Files and arrangements must be in place before Run, since the checks
 * compare the state after it with the state before.
 */
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <sstream>

#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora {
namespace {

// A log's message gives the path the system was asked for, in the system's own form.
#ifdef _WIN32
const std::string kTriedLogs = "ファイル: \\poll\\logs\\";
#else
const std::string kTriedLogs = "ファイル: /poll/logs/";
#endif

using testing::Column;
using testing::DeletedPost;
using testing::File;
using testing::Post;
using testing::RecordingWindow;
using testing::Sjis;
using testing::Steps;
using testing::U;
using testing::Utf8;

// Poll puts the control file at the first path and reads the table from the second. Both use "/",
// while the folder and log paths in statuses and results are expected with "\".
constexpr std::u16string_view kInput = u"/poll/graphbase.txt";
constexpr std::u16string_view kOutput = u"/poll/goutput.txt";

// Reads a table back, checking its frame: 25 CR LF rows, "Charactor", "0:00" to "23:00", and
// the same number of cells in every row.
std::vector<Column> Columns(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  // Cells are compared as UTF-8 because the expected names are UTF-8 literals, whereas the table
  // itself is CP932.
  std::string text = Utf8(DecodeCp932(bytes));
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "row without CR LF";
    // EXPECT_NE does not leave the function. Without this break, npos + 2 would wrap to 1 and the
    // loop would read the same rows again without end.
    if (end == std::string::npos) break;
    std::vector<std::string> cells;
    std::stringstream row(text.substr(start, end - start));
    // getline gives no cell after a final tab, so a row whose last tally is missing comes out one
    // cell short and fails the size check below.
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
    start = end + 2;
  }
  EXPECT_EQ(rows.size(), 25u);
  // The loops below index rows 0 to 24, so a table of another height must leave here, after its
  // failure is recorded.
  if (rows.size() != 25) return {};
  EXPECT_EQ(rows[0][0], "Charactor");
  std::vector<Column> columns;
  // Cell 0 of a row is its label, so character c sits in columns[c - 1].
  for (std::size_t c = 1; c < rows[0].size(); ++c) columns.push_back({rows[0][c], {}});
  for (int h = 0; h < 24; ++h) {
    EXPECT_EQ(rows[h + 1][0], std::to_string(h) + ":00");
    EXPECT_EQ(rows[h + 1].size(), rows[0].size());
    // Bounded by both sizes, so that a row longer or shorter than the header is reported by the
    // check above and not read out of range.
    for (std::size_t c = 1; c < rows[h + 1].size() && c <= columns.size(); ++c) {
      columns[c - 1].tallies.push_back(std::stoi(rows[h + 1][c]));
    }
  }
  return columns;
}

// `answerOk` is the reply the window gives when the run asks whether to replace an existing table.
// Copying a Poll copies the files and the recorded window with it.
struct Poll {
  MemoryTextFiles files;
  RecordingWindow window;

  Poll(const std::vector<std::string>& control, bool answerOk = true) : window(answerOk) {
    files.Put(kInput, File(control));
  }
  // The folder is fixed here, whatever folder the control file names. The key goes into the file
  // name unchanged, so an empty key makes "/poll/logs/.dat".
  Poll& Log(const std::string& key, const std::vector<std::string>& lines) {
    files.Put(U("/poll/logs/" + key + ".dat"), File(lines));
    return *this;
  }
  // The qualified name is needed: inside Poll, plain Run would find this member and not the
  // function under test.
  RunOutcome Run() { return kelvora::Run(kInput, kOutput, window, files).outcome; }
  // The placeholder makes a comparison with a missing table fail readably, where reading an empty
  // optional would not.
  std::string Table() const { return files.Get(kOutput).value_or("<no table>"); }
};

TEST(Run, WritesTheHourlyTableOfASmallPoll) {
  Poll poll({"/poll/logs", "第1回 人気投票", "100 200", "■キャラクター春野さくら　3票",
             "100-0, 100-1, 200-0, ", "■キャラクター秋月かえで", "100-2, 200-1, 200-5, 300-1, ",
             "以上"});
  poll.Log("100", {Post(0, 0, 59), Post(0, 1, 0), DeletedPost()});
  poll.Log("200", {Post(13, 0, 0), Post(23, 0, 59)});

  ASSERT_EQ(poll.Run(), RunOutcome::kFinished);
  std::string expected = "Charactor\t春野さくら\t秋月かえで\r\n";
  for (int h = 0; h < 24; ++h) {
    // The row of hour h takes in posts up to h:00:59. 100-0 at 0:00:59 counts from 0:00, 100-1 at
    // 0:01:00 only from 1:00, and 200-0 at 13:00:00 from 13:00. For the second character, 200-1 at
    // 23:00:59 still makes the last row, and 300-1 adds nothing because key 300 is not listed.
    int sakura = 1 + (h >= 1) + (h >= 13);
    int kaede = 2 + (h >= 23);  // the deleted post and the post past the end count from 0:00
    expected += std::to_string(h) + ":00\t" + std::to_string(sakura) + "\t" +
                std::to_string(kaede) + "\r\n";
  }
  EXPECT_EQ(poll.Table(), Sjis(expected));
  // The order matters: folder, title, then the closing word. The title is shown although the table
  // does not contain it.
  EXPECT_EQ(poll.window.status,
            (std::vector<std::u16string>{u"\\poll\\logs", u"第1回 人気投票", u"終了しました"}));
  EXPECT_TRUE(poll.window.messages.empty());
  EXPECT_EQ(poll.window.clears, 1);
}

// `logs` pairs a thread key with the lines of its log. `columns` is the expected table without its
// hour labels, so an empty list means a table that has only labels.
struct TableCase {
  const char* name;
  std::vector<std::string> control;
  std::vector<std::pair<std::string, std::vector<std::string>>> logs;
  std::vector<Column> columns;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableCase. It replaces a dump of the struct in failure output.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class RunTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(RunTableTest, Tallies) {
  Poll poll(GetParam().control);
  for (const auto& [key, lines] : GetParam().logs) poll.Log(key, lines);
  // The streamed text is evaluated only when the assertion fails, so at(0) is not called on a
  // finished run, which has no message.
  ASSERT_EQ(poll.Run(), RunOutcome::kFinished) << Utf8(poll.window.messages.at(0));
  EXPECT_EQ(Columns(poll.Table()), GetParam().columns);
}

// The table cases rest on these three lines: index 0 counts from 1:00, index 1 (2:30) from 3:00,
// and index 2, which is deleted, from 0:00. Index 3 and above lie past the end.
const std::vector<std::string> kLog = {Post(1, 0, 0), Post(2, 30, 0), DeletedPost()};
// Finishes as it stands, so a stop case that uses it can only stop because of what its `arrange`
// did. The empty last line is needed, as the last line of a control file is not read for votes.
const std::vector<std::string> kGood = {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, ", ""};

// Steps pairs an hour with the tally reached from that hour on: {{1, 1}, {3, 2}} is 0 at 0:00, 1
// from 1:00 and 2 from 3:00. Votes end with ", ", so "1-0, 1-1" yields only 1-0. Keys are split at
// single spaces, so "1  2" is "1", "" and "2", and the vote "-1" means index 1 of the log with the
// empty key. An index is looked at only once its key is found, which is why "9-x" passes; after an
// empty vote even "x" passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunTableTest,
    ::testing::Values(
        TableCase{"FourLinesGiveNoCharacters",
                  {"/poll/logs", "t", "1", "■キャラクター春野"},
                  {{"1", kLog}},
                  {}},
        TableCase{"LastLineIsNeverRead",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, 1-1, "},
                  {{"1", kLog}},
                  {{"春野", Steps({})}}},
        TableCase{"EmptyLastLineMakesTheVoteLineCount",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, 1-1, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{1, 1}, {3, 2}})}}},
        TableCase{"LastVoteNeedsATrailingSeparator",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, 1-1", "1-2", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{1, 1}})}}},
        TableCase{"CharacterLineIsNoVoteLine",
                  {"/poll/logs", "t", "1", "■キャラクター春野　1-0, 1-1, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({})}}},
        TableCase{"VotesIntoNoListedThreadAddNothing",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "9-0, 9-x, 1-1, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{3, 1}})}}},
        TableCase{"EmptyVoteEndsTheList",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, , 1-1, x, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{1, 1}})}}},
        TableCase{"EqualKeysUseTheFirstLog",
                  {"/poll/logs", "t", "1 1", "■キャラクター春野", "1-0, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{1, 1}})}}},
        TableCase{"EmptyKeyNamesDotDat",
                  {"/poll/logs", "t", "1  2", "■キャラクター春野", "-1, 2-0, ", ""},
                  {{"1", kLog}, {"", {Post(5, 0, 0), Post(6, 0, 0)}}, {"2", {Post(7, 0, 0)}}},
                  {{"春野", Steps({{6, 1}, {7, 2}})}}},
        TableCase{"DeletedAndPastTheEndCountFromMidnight",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-2, 1-3, 1-32767, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{0, 3}})}}},
        TableCase{"EmptyLogGivesPastTheEnd",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, ", ""},
                  {{"1", {}}},
                  {{"春野", Steps({{0, 1}})}}},
        TableCase{"VotesFollowTheLastCharacterLine",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, ", "雑談", "1-1, ",
                   "■キャラクター秋月", "1-2, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{1, 1}, {3, 2}})}, {"秋月", Steps({{0, 1}})}}},
        TableCase{"IndexWithBlanksAndLeadingZeros",
                  {"/poll/logs", "t", "1", "■キャラクター春野", "1- 001\t, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{3, 1}})}}},
        TableCase{
            "NonAsciiKeysAndVotes",
            {"/poll/logs", "t", "スレ1 1", "■キャラクター春野", "スレ1-1, 1-0, ", "1-1, ", ""},
            {{"1", kLog}, {"スレ1", {Post(9, 0, 0), Post(10, 0, 0)}}},
            {{"春野", Steps({{1, 1}, {3, 2}, {10, 3}})}}},
        TableCase{"FolderWithBackslashes",
                  {"\\poll\\logs\\", "t", "1", "■キャラクター春野", "1-0, ", ""},
                  {{"1", kLog}},
                  {{"春野", Steps({{1, 1}})}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Run, StatusShowsTheFolderWithBackslashes) {
  Poll poll({"/poll//logs/", "タイトル", "1", "end"});
  poll.Log("1", {});
  // The control line spells the folder with a doubled slash, which is not the path Log() writes
  // to, so the log is put under that spelling as well.
  poll.files.Put(u"/poll//logs/1.dat", "");
  ASSERT_EQ(poll.Run(), RunOutcome::kFinished);
  // Each slash is turned by itself: the doubled one stays doubled and the trailing one is kept.
  EXPECT_EQ(poll.window.status.at(0), u"\\poll\\\\logs\\");
}

TEST(Run, BadBytesInANameAreWrittenAsQuestionMarks) {
  Poll poll(kGood);
  // The name's bytes are joined on raw, because text passed through Sjis or File could not hold an
  // invalid byte. The line therefore brings its own CR LF.
  poll.files.Put(kInput, File({"/poll/logs", "t", "1"}) + Sjis("■キャラクター") +
                             "\xA0\x82\xA0\r\n" + File({"1-0, ", ""}));
  poll.Log("1", kLog);
  ASSERT_EQ(poll.Run(), RunOutcome::kFinished);
  // Fifteen bytes are the whole first row: 9 for "Charactor", 1 tab, 1 "?", 2 for the intact
  // character and 2 for CR LF. Only the bad byte is replaced; the pair after it survives.
  EXPECT_EQ(poll.Table().substr(0, 15), "Charactor\t?\x82\xA0\r\n");
}

TEST(Run, AsksBeforeReplacingAnExistingTable) {
  for (bool ok : {true, false}) {
    Poll poll({"/poll/logs", "t", "1", "■キャラクター春野", "1-0, ", ""}, ok);
    poll.Log("1", kLog);
    poll.files.Put(kOutput, "OLD");
    // A status left by an earlier run must disappear either way: going on leaves exactly three new
    // lines, declining leaves none.
    poll.window.status = {u"last run"};
    EXPECT_EQ(poll.Run(), ok ? RunOutcome::kFinished : RunOutcome::kDeclined);
    ASSERT_EQ(poll.window.questions.size(), 1u);
    EXPECT_EQ(poll.window.questions[0], u"Output file は存在しますが、そのまま実行しますか？");
    EXPECT_EQ(poll.Table() == "OLD", !ok);
    EXPECT_EQ(poll.window.status.size(), ok ? 3u : 0u);
    EXPECT_TRUE(poll.window.messages.empty());
  }
}

// `arrange` changes the files just before the run, for failures that the control lines cannot
// cause. It is null where the control lines alone make the run stop.
struct StopCase {
  const char* name;
  std::vector<std::string> control;
  std::function<void(MemoryTextFiles&)> arrange;
  std::vector<std::string> message;  // its lines, each one expected in the message
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class RunStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(RunStopTest, ShowsWhyAndKeepsTheOldTable) {
  Poll poll(GetParam().control);
  poll.Log("1", kLog);
  poll.files.Put(kOutput, "OLD TABLE\r\n");
  // Comes after the log and the old table are in place, so it can break or replace them, and
  // before the counts below, so they describe what the run really starts from. Calling an empty
  // std::function would throw.
  if (GetParam().arrange) GetParam().arrange(poll.files);
  // Compared after the run to show that a stop leaves no extra file behind, not even when creating
  // or writing the table fails.
  std::size_t files = poll.files.FileCount();
  // InputMissing discards every file, the old table included, so whether it must survive depends
  // on whether it was there.
  const bool outputThere = static_cast<bool>(poll.files.FileExists(kOutput));

  EXPECT_EQ(poll.Run(), RunOutcome::kStopped);
  ASSERT_EQ(poll.window.messages.size(), 1u);
  std::string message = Utf8(poll.window.messages[0]);
  for (const std::string& line : GetParam().message) {
    EXPECT_NE(message.find(line), std::string::npos) << line << "\nnot in\n" << message;
  }
  // A stopped run speaks only through its one message, even when the failure is in writing the
  // table.
  EXPECT_TRUE(poll.window.status.empty());
  EXPECT_EQ(poll.files.FileCount(), files);
  if (outputThere) {
    EXPECT_EQ(poll.Table(), "OLD TABLE\r\n");
  }
}

// A vote is split at its first "-", so "1--1" has key "1" and the invalid index "-1". Index 32768
// is one above the largest accepted, and a log of 32768 lines is likewise one too long. The key
// line "1 " holds two keys, the second empty, so the run looks for ".dat". LogMissing has no vote
// at all: each listed log must exist even if nothing refers to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunStopTest,
    ::testing::Values(
        StopCase{"InputMissing",
                 kGood,
                 [](MemoryTextFiles& f) { f = MemoryTextFiles(); },
                 {"Input file が存在しません"}},
        StopCase{"InputIsAFolder",
                 kGood,
                 [](MemoryTextFiles& f) {
                   // Poll has already put a file at the input path, so a new set is built in which
                   // that path is only a folder. The old table is put back so that its survival is
                   // still checked; the log is not needed, as the run stops at the input.
                   MemoryTextFiles fresh;
                   fresh.AddFolder(kInput);
                   fresh.Put(kOutput, "OLD TABLE\r\n");
                   f = fresh;
                 },
                 {"Input file を開けません", "理由: Is a directory"}},
        StopCase{"InputCannotBeOpened",
                 kGood,
                 [](MemoryTextFiles& f) { f.FailOpen(kInput); },
                 {"Input file を開けません", "ファイル: /poll/graphbase.txt"}},
        StopCase{"InputReadFails",
                 kGood,
                 [](MemoryTextFiles& f) { f.FailReadAfter(kInput, 12); },
                 {"Input file を読み込めません", "ファイル: /poll/graphbase.txt"}},
        StopCase{"TableCannotBeCreated",
                 kGood,
                 [](MemoryTextFiles& f) { f.FailCreate(kOutput); },
                 {"Output file を作成できません", "ファイル: /poll/goutput.txt"}},
        StopCase{"TableCannotBeWritten",
                 kGood,
                 [](MemoryTextFiles& f) { f.FailCommit(kOutput); },
                 {"Output file に書き込めません", "ファイル: /poll/goutput.txt"}},
        StopCase{"ThreeLines",
                 {"/poll/logs", "t", "1"},
                 nullptr,
                 {"Input file の行が足りません", "行数: 3"}},
        StopCase{"EmptyControlFile", {}, nullptr, {"Input file の行が足りません", "行数: 0"}},
        StopCase{
            "VoteBeforeCharacter",
            {"/poll/logs", "t", "1", "前書き", "1-0, 1-1, ", "■キャラクター春野", ""},
            nullptr,
            {"Input file の投票行がキャラクター行より前にあります", "行: 5", "内容: 1-0, 1-1, "}},
        StopCase{"TabInAName",
                 {"/poll/logs", "t", "1", "■キャラクター春\t野　1", "1-0, ", ""},
                 nullptr,
                 {"キャラクター名に TAB があります", "行: 4", "内容: ■キャラクター春\t野　1"}},
        StopCase{"VoteWithoutHyphen",
                 {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, ", "1-1, 15, ", ""},
                 nullptr,
                 {"投票に \"-\" がありません", "行: 6", "キャラクター: 春野", "投票: 「15」"}},
        StopCase{"FullWidthHyphen",
                 {"/poll/logs", "t", "1", "■キャラクター春野", "1－0, ", ""},
                 nullptr,
                 {"投票に \"-\" がありません", "投票: 「1－0」",
                  "ヒント: 全角のハイフンがあります。半角の \"-\" にしてください"}},
        StopCase{"FullWidthDigitsInTheIndex",
                 {"/poll/logs", "t", "1", "■キャラクター春野", "1-１２, ", ""},
                 nullptr,
                 {"投票のレス番号が正しくありません", "ヒント: 全角の数字があります"}},
        StopCase{"CommaWithoutSpaceInAVote",
                 {"/poll/logs", "t", "1", "■キャラクター春野", "1-0,1-1, ", ""},
                 nullptr,
                 {"投票のレス番号が正しくありません", "投票: 「1-0,1-1」",
                  "ヒント: 票の区切りは「, 」(半角のカンマと半角スペース 1 つ) です"}},
        StopCase{
            "PostIndexNotANumber",
            {"/poll/logs", "t", "1", "■キャラクター春野", "1-0, 1-x1, ", ""},
            nullptr,
            {"投票のレス番号が正しくありません", "行: 5", "キャラクター: 春野", "投票: 「1-x1」"}},
        StopCase{"PostIndexNegative",
                 {"/poll/logs", "t", "1", "■キャラクター春野", "1--1, ", ""},
                 nullptr,
                 {"投票のレス番号が正しくありません", "投票: 「1--1」"}},
        StopCase{"PostIndexTooLarge",
                 {"/poll/logs", "t", "1", "■キャラクター春野", "1-32768, ", ""},
                 nullptr,
                 {"投票のレス番号が正しくありません", "投票: 「1-32768」"}},
        StopCase{"LogMissing",
                 {"/poll/logs", "t", "1 2", "x", ""},
                 nullptr,
                 {"スレッドログが存在しません", kTriedLogs + "2.dat", "スレッドキー: 「2」"}},
        StopCase{"EmptyKeyWithoutLog",
                 {"/poll/logs", "t", "1 ", "x", ""},
                 nullptr,
                 {"スレッドログが存在しません", kTriedLogs + ".dat", "スレッドキー: 「」"}},
        StopCase{"LogCannotBeOpened",
                 kGood,
                 [](MemoryTextFiles& f) { f.FailOpen(u"/poll/logs/1.dat"); },
                 {"スレッドログを開けません", kTriedLogs + "1.dat"}},
        StopCase{"LogReadFails",
                 kGood,
                 [](MemoryTextFiles& f) { f.FailReadAfter(u"/poll/logs/1.dat", 3); },
                 {"スレッドログを読み込めません"}},
        StopCase{"LogTooLong",
                 kGood,
                 [](MemoryTextFiles& f) { f.Put(u"/poll/logs/1.dat", std::string(32768, '\n')); },
                 {"スレッドログの行が多すぎます", kTriedLogs + "1.dat"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Run, SameFileStopsBeforeTheQuestion) {
  MemoryTextFiles files;
  RecordingWindow window;
  files.Put(kInput, File(kGood));
  // Called directly because Poll fixes the output path. The message must come before any question,
  // since agreeing to replace the file would destroy the control file.
  EXPECT_EQ(kelvora::Run(kInput, kInput, window, files).outcome, RunOutcome::kStopped);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0],
            u"Input file と Output file が同じファイルです\nファイル: /poll/graphbase.txt");
  EXPECT_TRUE(window.questions.empty());
  EXPECT_EQ(files.Get(kInput), File(kGood));
}

TEST(Run, ControlFileStopsNameTheFileAndTheLine) {
  // The whole message of each stop of the control file's own, so that its file, line and text
  // are held exactly.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"/poll/logs", "t"},
       "Input file の行が足りません (4 行以上必要です)\nファイル: /poll/graphbase.txt\n行数: 2"},
      {{"/poll/logs", "t", "1", "x", "1-0, ", "■キャラクター春野", ""},
       "Input file の投票行がキャラクター行より前にあります\nファイル: /poll/graphbase.txt\n"
       "行: 5\n内容: 1-0, "},
      {{"/poll/logs", "t", "1", "x", "■キャラクター春\t野", ""},
       "キャラクター名に TAB があります (表の列がずれるため使えません)\nファイル: "
       "/poll/graphbase.txt\n行: 5\n内容: ■キャラクター春\t野"},
      {{"/poll/logs", "t", "1", "■キャラクター春野", "1-0, ", "雑談", "1-1, 12, ", ""},
       "投票に \"-\" がありません\nファイル: /poll/graphbase.txt\n行: 7\nキャラクター: "
       "春野\n投票: 「12」"},
      {{"/poll/logs", "t", "1", "■キャラクター春野", "", "スレ-1, 1-1x, ", ""},
       "投票のレス番号が正しくありません (0 から 32767 の数字)\nファイル: "
       "/poll/graphbase.txt\n行: 6\nキャラクター: 春野\n投票: 「1-1x」"},
  };
  for (const auto& [control, message] : cases) {
    Poll poll(control);
    poll.Log("1", kLog);
    EXPECT_EQ(poll.Run(), RunOutcome::kStopped) << message;
    ASSERT_EQ(poll.window.messages.size(), 1u) << message;
    EXPECT_EQ(Utf8(poll.window.messages[0]), message);
  }
}

TEST(Run, GivesWhatItComputed) {
  Poll poll({"/poll/logs", "題", "1 2 1", "■キャラクター春野　3票", "1-0, 3-0, 2-1, 1-9, ",
             "■キャラクター秋月", "2-0, , 1-1, x, ", ""});
  poll.Log("1", kLog);
  poll.Log("2", {DeletedPost(), Post(23, 30, 0)});
  RunOptions options;
  options.keepVotes = true;
  const RunResult result = kelvora::Run(kInput, kOutput, poll.window, poll.files, options);
  ASSERT_EQ(result.outcome, RunOutcome::kFinished);
  EXPECT_EQ(result.folder, u"\\poll\\logs");
  EXPECT_EQ(result.title, u"題");
  // A repeated key keeps its own entry in keys, logPaths and logLines, so the three lists stay
  // parallel. Votes for it still resolve to the first entry, which is why the votes below show log
  // 0 and not 2.
  EXPECT_EQ(result.keys, (std::vector<std::u16string>{u"1", u"2", u"1"}));
  EXPECT_EQ(result.logPaths,
            (std::vector<std::u16string>{u"\\poll\\logs\\1.dat", u"\\poll\\logs\\2.dat",
                                         u"\\poll\\logs\\1.dat"}));
  EXPECT_EQ(result.logLines, (std::vector<std::int32_t>{3, 2, 3}));
  ASSERT_EQ(result.characters.size(), 2u);
  const CharacterResult& sakura = result.characters[0];
  EXPECT_EQ(sakura.name, u"春野");
  EXPECT_EQ(sakura.line, 4);
  EXPECT_EQ(std::vector<int>(sakura.tallies.begin(), sakura.tallies.end()),
            Steps({{0, 1}, {1, 2}}));  // past the end from 0:00, 1:00:00 from 1:00, 23:30 none
  EXPECT_EQ(sakura.voteTexts, (std::vector<std::u16string>{u"1-0", u"3-0", u"2-1", u"1-9"}));
  using F = VoteFate;
  // Flattens the votes into tuples so that one comparison covers each field and a failure prints
  // the whole list.
  auto fates = [](const CharacterResult& c) {
    std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, F>> all;
    for (const VoteResult& v : c.votes) all.emplace_back(v.line, v.log, v.post, v.time, v.fate);
    return all;
  };
  using Row = std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, F>;
  // The fields are line, log, post, time in seconds and fate; log and post count from 0. 1-0 at
  // 1:00:00 gives 3600 and 2-1 at 23:30:00 gives 84600. An unlisted key has -1 for log and post. A
  // post past the end keeps both numbers but has time -2, as there is no line to take a time from.
  EXPECT_EQ(fates(sakura), (std::vector<Row>{{5, 0, 0, 3600, F::kTimed},
                                             {5, -1, -1, -2, F::kUnlistedKey},
                                             {5, 1, 1, 84600, F::kTimed},
                                             {5, 0, 9, -2, F::kPastEnd}}));
  const CharacterResult& kaede = result.characters[1];
  EXPECT_EQ(kaede.line, 6);
  // Time -1 belongs to a post that exists but is deleted, unlike the -2 of a vote that reached no
  // post. The empty vote ends the list, and the two after it are kept as never read, whether well
  // formed ("1-1") or not ("x"). Only the deleted post counts, from 0:00.
  EXPECT_EQ(fates(kaede), (std::vector<Row>{{7, 1, 0, -1, F::kNoTime},
                                            {7, -1, -1, -2, F::kListEnd},
                                            {7, -1, -1, -2, F::kNeverRead},
                                            {7, -1, -1, -2, F::kNeverRead}}));
  EXPECT_EQ(std::vector<int>(kaede.tallies.begin(), kaede.tallies.end()), Steps({{0, 1}}));

  // Without keepVotes the result holds no vote at all.
  Poll plain = poll;
  // The copy still holds the first run's table. Emptying it leaves a file in place, so this run
  // also passes through the question, which the window answers with yes.
  plain.files.Put(kOutput, "");
  const RunResult lean = kelvora::Run(kInput, kOutput, plain.window, plain.files);
  ASSERT_EQ(lean.characters.size(), 2u);
  EXPECT_TRUE(lean.characters[0].votes.empty() && lean.characters[0].voteTexts.empty());
  EXPECT_EQ(lean.characters[0].tallies, sakura.tallies);
}

// Text files whose reader of one file runs out of memory once it has given `lines` lines.
class ScarceMemoryFiles : public MemoryTextFiles {
 public:
  // `times`: how many openings of the file run out of memory; the later ones read it whole.
  ScarceMemoryFiles(std::u16string_view path, int lines, int times = -1)
      : path_(path), lines_(lines), times_(times) {}
  using MemoryTextFiles::OpenTextFile;
  // Hands out the ordinary reader, wrapped so that it fails partway, when the path is the chosen
  // one and openings remain to be spoiled.
  std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path, FileResult& why) override {
    std::unique_ptr<TextReader> reader = MemoryTextFiles::OpenTextFile(path, why);
    // A log is opened by its path for the system, with "/" on POSIX.
    auto slashed = [](std::u16string_view p) {
      std::u16string s(p);
      std::replace(s.begin(), s.end(), u'\\', u'/');
      return s;
    };
    // A failed opening goes back as it is, with its reason in `why`. `times_` starts at -1 by
    // default and moves away from 0, so then each opening of the file runs out of memory.
    if (!reader || slashed(path) != slashed(path_) || times_ == 0) return reader;
    --times_;
    return std::make_unique<Scarce>(std::move(reader), lines_);
  }

 private:
  // Owns the real reader and passes calls through. Only reading a line uses up the allowance;
  // asking for the end or for the state does not.
  class Scarce : public TextReader {
   public:
    Scarce(std::unique_ptr<TextReader> reader, int lines)
        : reader_(std::move(reader)), lines_(lines) {}
    bool AtEndOfStream() override { return reader_->AtEndOfStream(); }
    std::u16string ReadLine() override {
      Spend();
      return reader_->ReadLine();
    }
    std::string_view ReadLineBytes() override {
      Spend();
      return reader_->ReadLineBytes();
    }
    bool ok() const override { return reader_->ok(); }

   private:
    // Called by both ways of reading, so the failure comes at the same line whether the run reads
    // text or bytes. With `lines_` at 2, two reads succeed and the third throws; with 0 the first
    // one throws. The throw comes before the inner reader moves on.
    void Spend() {
      if (lines_-- == 0) throw std::bad_alloc();
    }
    std::unique_ptr<TextReader> reader_;
    int lines_;
  };
  std::u16string path_;
  int lines_;
  // Atomic because a run with several threads may open files from more than one of them.
  std::atomic<int> times_;
};

TEST(Run, OutOfMemoryStopsWithAMessageAndKeepsTheOldTable) {
  // With 4, the first four control lines are read and the vote line fails; with 1, the second line
  // of the log fails.
  const std::pair<std::u16string_view, int> cases[] = {
      {kInput, 0}, {kInput, 2}, {kInput, 4}, {u"\\poll\\logs\\1.dat", 1}};
  for (const auto& [path, lines] : cases) {  // in the header, the characters, a log
    for (int threads : {1, 4}) {
      ScarceMemoryFiles files(path, lines);
      // Naming the same log four times gives a run with four threads several logs to read from a
      // single file.
      files.Put(kInput, File({"/poll/logs", "t", "1 1 1 1", "■キャラクター春野", "1-0, ", ""}));
      files.Put(u"/poll/logs/1.dat", File(kLog));
      files.Put(kOutput, "OLD");
      RecordingWindow window;
      RunOptions options;
      options.threads = threads;
      const std::size_t before = files.FileCount();
      EXPECT_EQ(kelvora::Run(kInput, kOutput, window, files, options).outcome,
                RunOutcome::kStopped);
      // One message is expected even if several threads run short, and it names the control file
      // even when a log was being read.
      ASSERT_EQ(window.messages.size(), 1u) << lines;
      EXPECT_EQ(window.messages[0],
                u"メモリが足りないため実行できません\nファイル: /poll/graphbase.txt");
      EXPECT_EQ(files.Get(kOutput), "OLD");
      EXPECT_EQ(files.FileCount(), before);
      EXPECT_TRUE(window.status.empty());
    }
  }
}

// Memory that runs out once, as when the threads' own memory was what ran short: the run goes
// on in one thread and writes the table; asked for one thread from the start, it stops.
TEST(Run, MemoryShortOnceGoesOnInOneThread) {
  for (int threads : {4, 1}) {
    // The first opening fails at the fifth line and later ones succeed, so a run can finish only
    // by opening the control file again.
    ScarceMemoryFiles files(kInput, 4, 1);
    files.Put(kInput, File({"/poll/logs", "t", "1 1 1 1", "■キャラクター春野", "1-0, ", ""}));
    files.Put(u"/poll/logs/1.dat", File(kLog));
    files.Put(kOutput, "OLD");
    RecordingWindow window;
    RunOptions options;
    options.threads = threads;
    const RunResult run = kelvora::Run(kInput, kOutput, window, files, options);
    EXPECT_EQ(run.outcome, threads > 1 ? RunOutcome::kFinished : RunOutcome::kStopped) << threads;
    // The old table must be replaced exactly when the run went on, and kept when it stopped.
    EXPECT_EQ(files.Get(kOutput) == "OLD", threads == 1) << threads;
  }
}

TEST(Run, LimitsOfSigned16BitCounts) {
  // 32,767 keys, characters and votes of one character are fine; one more of each stops.
  auto keys = [](int n) {
    std::string line = "1";
    for (int i = 1; i < n; ++i) line += " 1";
    return line;
  };
  auto votes = [](int n) {
    std::string line;
    for (int i = 0; i < n; ++i) line += "1-0, ";
    return line;
  };
  std::vector<std::string> characters = {"/poll/logs", "t", "1"};
  // Exactly the limit. The lines after it decide whether the run passes or stops.
  for (int i = 0; i < 32767; ++i) characters.push_back("■キャラクターc");

  // An empty second member means the run must finish. The last case has 32766 votes, then "1-0"
  // and an empty one on the next line: 32768 in all. So the count runs across a character's lines
  // and includes the empty vote that ends the list.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"/poll/logs", "t", keys(32767), ""}, ""},
      {{"/poll/logs", "t", keys(32768), ""}, "スレッドキーが多すぎます"},
      {{"/poll/logs", "t", "1", "■キャラクターc", votes(32767), ""}, ""},
      {{"/poll/logs", "t", "1", "■キャラクターc", votes(32766), "1-0, , ", ""},
       "キャラクター「c」の投票が多すぎます"},
  };
  for (const auto& [control, stop] : cases) {
    Poll poll(control);
    poll.Log("1", kLog);
    EXPECT_EQ(poll.Run(), stop.empty() ? RunOutcome::kFinished : RunOutcome::kStopped) << stop;
    if (!stop.empty()) {
      ASSERT_EQ(poll.window.messages.size(), 1u);
      // rfind with position 0 matches only at the start, so this checks that the message begins
      // with `stop`.
      EXPECT_EQ(Utf8(poll.window.messages[0]).rfind(stop, 0), 0u) << stop;
    }
  }
  // Without this closing line the last character would be the unread last line, and the limit
  // would not be reached.
  characters.push_back("");
  Poll most(characters);
  most.Log("1", kLog);
  EXPECT_EQ(most.Run(), RunOutcome::kFinished);
  characters.back() = "■キャラクターc";
  characters.push_back("");
  Poll tooMany(characters);
  tooMany.Log("1", kLog);
  EXPECT_EQ(tooMany.Run(), RunOutcome::kStopped);
  ASSERT_EQ(tooMany.window.messages.size(), 1u);
  EXPECT_NE(Utf8(tooMany.window.messages[0]).find("キャラクターが多すぎます"), std::string::npos);
  EXPECT_NE(Utf8(tooMany.window.messages[0]).find("行: 32771"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
