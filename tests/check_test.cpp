/*
 * Feeds small polls made in memory to the check and compares its findings, in control-file order,
 * with the expected ones. RecordOf plays the part of the run and writes the record; CheckOf puts
 * the same logs into memory files, scans them by that record and hands record and scans to
 * CheckPoll. The record has to come first, because it says which logs are scanned. Brief shortens
 * the findings to strings, so that one comparison shows a missing, extra or misplaced one. The
 * later tests look at single fields, the poll date, and the tables and status line made from the
 * result.
 */
#include <gtest/gtest.h>

#include <map>

#include "check/findings.h"
#include "check/log_scan.h"
#include "check/report.h"
#include "logs/post_time.h"
#include "run/control_lines.h"
#include "support/memory_text_files.h"
#include "support/text.h"

namespace kelvora::check {
namespace {

using testing::Utf8;

// A poll as its control file and logs would give it. A key that is listed and voted for must have
// an entry in `logs`, because RecordOf looks it up with at(), which throws otherwise.
struct Poll {
  std::vector<std::u16string> keys;
  // A map holds one log per key, so a key listed twice in `keys` shares its lines.
  std::map<std::u16string, std::vector<std::u16string>> logs;  // key -> its lines
  // Name and votes of each character. It is a vector of pairs and not a map, because the order
  // decides the line numbers and one name may occur twice.
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> characters;
};

// A post of this board's format with the given third field.
std::u16string Post(std::u16string_view field) {
  // Fields are split by "<>": name, mail, then the given field as the third, then the body.
  return u"名無しさん<>sage<>" + std::u16string(field) + u"<> 本文 <>";
}
// A post on one fixed date, the same for each call, so that tests needing another date call Post
// themselves. Without an id the field ends in a space after the clock.
std::u16string At(std::u16string_view clock, std::u16string_view id = u"") {
  return Post(u"2004/01/01(木) " + std::u16string(clock) + u" " + std::u16string(id));
}

// What the run records of such a poll: character i on line 4 + 2i, its votes on the line after;
// each vote read from the first log of its key, timed by the tally's rule.
PollRecord RecordOf(const Poll& poll) {
  // keys, logPaths and logLines run in parallel, and a vote's `log` is an index into them. A key
  // without a log therefore still gets its path and a line count of 0 instead of being skipped.
  PollRecord record;
  record.keys = poll.keys;
  for (const std::u16string& key : poll.keys) {
    // The backslash spelling has to match the path under which CheckOf stores the file.
    record.logPaths.push_back(u"logs\\" + key + u".dat");
    auto log = poll.logs.find(key);
    record.logLines.push_back(log == poll.logs.end() ? 0 : std::ssize(log->second));
  }
  std::int64_t line = 4;
  for (const auto& [name, votes] : poll.characters) {
    CheckedCharacter& chara = record.characters.emplace_back();
    chara.name = name;
    chara.line = line;
    // Set anew for each character: an empty vote ends only its own list, and the next character's
    // votes are read again.
    bool ended = false;
    for (const std::u16string& text : votes) {
      CheckedVote& vote = chara.votes.emplace_back();
      vote.text = text;
      vote.line = line + 1;
      // This test comes before the key lookup, so a vote behind the empty one is "never read" even
      // when its key is unlisted, as 9-9 in VotesAfterTheEmptyVote.
      if (ended) {
        vote.state = VoteState::kNeverRead;
        continue;
      }
      // The empty vote stays in the record as an entry of its own, since the vote table gives it a
      // row too.
      if (text.empty()) {
        vote.state = VoteState::kListEnd;
        ended = true;
        continue;
      }
      // Votes in these polls must split into key and index, and the index must parse: both results
      // are dereferenced without a test. The empty text has already been dealt with above.
      const VoteParts parts = *SplitVote(text);
      // find stops at the first equal key. With keys 1, 2, 1, 1 the vote 1-0 gets log 0 and 2-0
      // gets log 1; logs 2 and 3 get no votes.
      auto key = std::find(poll.keys.begin(), poll.keys.end(), parts.key);
      if (key == poll.keys.end()) {
        vote.state = VoteState::kUnlistedKey;
        continue;
      }
      vote.log = static_cast<std::int32_t>(key - poll.keys.begin());
      vote.post = *ParsePostIndex(parts.index);
      const std::vector<std::u16string>& lines = poll.logs.at(*key);
      if (vote.post >= std::ssize(lines)) {
        vote.state = VoteState::kPastEnd;
        vote.time = kNoSuchPost;
        continue;
      }
      // The post exists, but its third field may still hold no time. The state keeps that apart
      // from a post past the end.
      vote.time = PostTime(lines[vote.post]);
      vote.state = vote.time == kNoTime ? VoteState::kNoTime : VoteState::kTimed;
    }
    line += 2;
  }
  return record;
}

// Record and scans are kept beside the result because VoteTable is built from those two, not from
// the findings.
struct Checked {
  PollRecord record;
  std::vector<LogScan> scans;
  CheckResult result;
};

Checked CheckOf(const Poll& poll, const CheckOptions& options = {}) {
  MemoryTextFiles files;
  for (const auto& [key, lines] : poll.logs) {
    std::string bytes;
    // Each line, the last included, ends in CR LF, so the file has as many lines as RecordOf
    // counted in logLines.
    for (const std::u16string& line : lines) bytes += EncodeCp932(line) + "\r\n";
    files.Put(u"logs\\" + key + u".dat", bytes);
  }
  Checked checked;
  checked.record = RecordOf(poll);
  checked.scans = ScanLogs(checked.record, files);
  checked.result = CheckPoll(checked.record, checked.scans, options);
  return checked;
}

// "種類 票" per finding, or "種類 キャラクター" / "種類 キー" when it is about no vote. A finding
// about several votes or about no vote at all says what it is only in its line and note, so
// those are compared too: "重複 1-0 @5 note".
std::vector<std::string> Brief(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) {
    // The most specific part that is filled in: the vote, else the character, else the key. A
    // character without votes shows as its name, a foreign log as its key.
    const std::u16string& what = !f.vote.empty()        ? f.vote
                                 : !f.character.empty() ? f.character
                                                        : f.key;
    std::string brief = Utf8(KindName(f.kind)) + " " + Utf8(what);
    if (f.kind == Kind::kSamePost || f.kind == Kind::kSameId || f.kind == Kind::kSameName ||
        f.kind == Kind::kSameKey || f.kind == Kind::kForeignLog) {
      brief += " @" + std::to_string(f.line) + " " + Utf8(f.note);
    }
    out.push_back(brief);
  }
  return out;
}

// `findings` is the complete expected list in order, in the form Brief gives; an empty list means
// that the poll must raise nothing.
struct CheckCase {
  const char* name;
  Poll poll;
  std::vector<std::string> findings;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckCaseTest : public ::testing::TestWithParam<CheckCase> {};

// Runs with default options, so the poll date is worked out from the votes and not given.
TEST_P(CheckCaseTest, FindsWhatNeedsLookingAt) {
  EXPECT_EQ(Brief(CheckOf(GetParam().poll).result.findings), GetParam().findings);
}

// Same date, different ids, well before the deadline: these posts raise nothing by themselves, so
// a finding in a case that uses them comes from its keys or votes.
const std::vector<std::u16string> kThreePosts = {At(u"12:00:00", u"ID:a"), At(u"12:10:00", u"ID:b"),
                                                 At(u"12:20:00", u"ID:c")};

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckCaseTest,
    ::testing::Values(
        CheckCase{
            "NothingToReport", {{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-0", u"1-2"}}}}, {}},
        CheckCase{"UnlistedKey",
                  {{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-0", u"9-4", u"1-1"}}}},
                  {"未登録のスレッド 9-4"}},
        CheckCase{"PastEndOfLog",
                  {{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-3", u"1-2"}}}},
                  {"ログの範囲外 1-3"}},
        CheckCase{"DeletedAndClockless",
                  {{u"1"},
                   {{u"1",
                     {u"あぼーん<>あぼーん<>あぼーん<>あぼーん<>", Post(u"削除されました 12:00:00"),
                      Post(u"2004/01/01(木)"), At(u"12:00:00")}}},
                   {{u"A", {u"1-0", u"1-1", u"1-2", u"1-3"}}}},
                  {"時刻なし 1-0", "時刻なし 1-1", "時刻なし 1-2"}},
        CheckCase{
            "ClockAsAPersonWouldNotReadIt",
            {{u"1"},
             {{u"1",
               {At(u"NY:AN:NY.AN"), Post(u"2004/01/01(木)21:27:42 ID:y"),
                Post(u"2004/01/01(木) ID:z 12:00:00"), At(u"24:10:00"), At(u"12:00:00"),
                Post(u"2004/01/01 (木) 12:34:56"), At(u"12:60:00"), At(u"12:59:60"),
                At(u"12:59:59")}}},
             {{u"A", {u"1-0", u"1-1", u"1-2", u"1-3", u"1-4", u"1-5", u"1-6", u"1-7", u"1-8"}}}},
            {"時刻の形式 1-0", "時刻の形式 1-1", "時刻の形式 1-2", "時刻の形式 1-3",
             "時刻の形式 1-5", "時刻の形式 1-6", "時刻の形式 1-7"}},
        CheckCase{"RoundingIntoALaterRow",
                  {{u"1"},
                   {{u"1",
                     {At(u"23:00:59.60"), At(u"00:00:59.60"), At(u"09:21:35.07"),
                      At(u"12:00:00.60"), At(u"00:00:59.40")}}},
                   {{u"A", {u"1-0", u"1-1", u"1-2", u"1-3", u"1-4"}}}},
                  {"丸め 1-0", "丸め 1-1"}},
        CheckCase{"PastTheDeadline",
                  {{u"1"},
                   {{u"1", {At(u"23:00:59"), At(u"23:01:00"), At(u"23:59:59"), At(u"23:01")}}},
                   {{u"A", {u"1-0", u"1-1", u"1-2", u"1-3"}}}},
                  {"締切後 1-1", "締切後 1-2", "締切後 1-3"}},
        CheckCase{"AnotherDate",
                  {{u"1"},
                   {{u"1",
                     {At(u"12:00:00", u"ID:a"), At(u"12:00:01", u"ID:b"),
                      Post(u"2004/01/02(金) 00:10:00 ID:c"), Post(u"04/01/01 12:00 ID:d")}}},
                   {{u"A", {u"1-0", u"1-1", u"1-2"}}, {u"B", {u"1-3"}}}},
                  {"日付 1-2"}},
        CheckCase{
            "SamePostListedTwice",
            {{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-0", u"1-00", u"1-1"}}, {u"B", {u"1-1"}}}},
            {"重複 1-0 @5 同じ書き込みを同じキャラクターに 2 回数えています（5 行目）",
             "重複 1-00 @5 同じ書き込みを同じキャラクターに 2 回数えています（5 行目）",
             "重複 1-1 @5 同じ書き込みを複数のキャラクターに数えています: A 1, B 1",
             "重複 1-1 @7 同じ書き込みを複数のキャラクターに数えています: A 1, B 1"}},
        CheckCase{"SameIdOnOneDate",
                  {{u"1"},
                   {{u"1",
                     {At(u"12:00:00", u"ID:Qtjo904gM"), At(u"13:00:00", u"ID:Qtjo904gM"),
                      Post(u"2004/01/02(金) 13:00:00 ID:Qtjo904gM"), At(u"14:00:00", u"ID:???"),
                      At(u"15:00:00", u"ID:???"), At(u"16:00:00", u""), At(u"17:00:00", u""),
                      At(u"18:00:00", u"ID:???0"), At(u"19:00:00", u"ID:???0")}}},
                   {{u"A", {u"1-0", u"1-3", u"1-5", u"1-2", u"1-7"}},
                    {u"B", {u"1-1", u"1-4", u"1-6", u"1-8"}}}},
                  {"同一ID 1-0 @5 ID:Qtjo904gM（2004/01/01） の書き込み 2 件が票です: A 1, B 1",
                   "日付 1-2",
                   "同一ID 1-1 @7 ID:Qtjo904gM（2004/01/01） の書き込み 2 件が票です: A 1, B 1"}},
        CheckCase{"OnePostTwiceIsNoSecondId",
                  {{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-0"}}, {u"B", {u"1-0"}}}},
                  {"重複 1-0 @5 同じ書き込みを複数のキャラクターに数えています: A 1, B 1",
                   "重複 1-0 @7 同じ書き込みを複数のキャラクターに数えています: A 1, B 1"}},
        CheckCase{"VotesAfterTheEmptyVote",
                  {{u"1"},
                   {{u"1", kThreePosts}},
                   {{u"A", {u"1-0", u"", u"1-1", u"9-9"}}, {u"B", {u"1-2"}}}},
                  {"読まれなかった票 1-1", "読まれなかった票 9-9"}},
        CheckCase{"SameName",
                  {{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-0"}}, {u"B", {}}, {u"A", {u"1-1"}}}},
                  {"同名のキャラクター A @4 同じ名前のキャラクターが 2 つあります（4, 8 "
                   "行目）。表では別の列になります",
                   "票のないキャラクター B",
                   "同名のキャラクター A @8 同じ名前のキャラクターが 2 つあります（4, 8 "
                   "行目）。表では別の列になります"}},
        CheckCase{"SameKeyThreeTimes",
                  {{u"1", u"2", u"1", u"1"},
                   {{u"1", kThreePosts}, {u"2", {At(u"13:00:00", u"ID:d")}}},
                   {{u"A", {u"1-0", u"2-0"}}}},
                  {"重複したキー 1 @3 キー行の 3, 4 番目は 1 番目と同じキーです。票は最初のもの"
                   "だけで数えます"}},
        CheckCase{"AnotherBoardsRawLog",
                  {{u"1", u"2"},
                   {{u"1",
                     {u"1<>名無し<>sage<>2004/01/01(木) 12:00:00 ID:a<>本文<>",
                      u"2<>名無し<><>2004/01/01(木) 12:01:00 ID:b<>本文<>"}},
                    {u"2", kThreePosts}},
                   {{u"A", {u"1-1", u"2-0"}}}},
                  {"ログの形式 1 @3 logs\\1.dat: 3 番目の欄に日付がある行は 2 行中 0 行です。4 "
                   "番目の欄に日付があり、別の掲示板の形式のログのようです",
                   "時刻なし 1-1"}}));

// One late vote raises exactly one finding, so each cell can be checked. Key and post are the two
// halves of 1-0 as text, and `field` is the post's third field alone, without name or body.
TEST(CheckTest, FindingsCarryTheVoteAndItsPost) {
  const Checked checked =
      CheckOf({{u"1"}, {{u"1", {At(u"23:30:00", u"ID:Ab")}}}, {{u"A", {u"1-0"}}}});
  ASSERT_EQ(checked.result.findings.size(), 1u);
  const Finding& f = checked.result.findings[0];
  EXPECT_EQ(f.kind, Kind::kPastDeadline);
  EXPECT_EQ(f.character, u"A");
  EXPECT_EQ(f.line, 5);
  EXPECT_EQ(f.vote, u"1-0");
  EXPECT_EQ(f.key, u"1");
  EXPECT_EQ(f.post, u"0");
  EXPECT_EQ(f.field, u"2004/01/01(木) 23:30:00 ID:Ab");
  EXPECT_NE(f.note.find(u"23:30:00"), std::u16string::npos) << Utf8(f.note);
}

TEST(CheckTest, ForeignLogFindingNamesTheLog) {
  const Checked checked = CheckOf({{u"1"},
                                   {{u"1",
                                     {u"1<>名無し<>sage<>2004/01/01(木) 12:00:00 ID:a<>本文<>",
                                      u"2<>名無し<><>2004/01/01(木) 12:01:00 ID:b<>本文<>",
                                      u"あぼーん<>あぼーん<>あぼーん<>あぼーん<>"}}},
                                   {{u"A", {}}}});
  ASSERT_EQ(checked.result.findings.size(), 2u);
  EXPECT_EQ(checked.result.findings[1].kind, Kind::kNoVotes);
  const Finding& f = checked.result.findings[0];
  EXPECT_EQ(f.kind, Kind::kForeignLog);
  EXPECT_EQ(f.line, 3);
  EXPECT_EQ(f.key, u"1");
  EXPECT_EQ(f.note,
            u"logs\\1.dat: 3 番目の欄に日付がある行は 3 行中 0 行です。4 番目の欄に日付があり、"
            u"別の掲示板の形式のログのようです");
}

// Three of four posts lack a date in the third field, but none has one in the fourth either, and
// that is what marks another board's format. Only 1-3 is voted for, so the deleted posts raise no
// missing-time finding.
TEST(CheckTest, ManyDeletedPostsAreNoForeignLog) {
  const std::u16string deleted = u"あぼーん<>あぼーん<>あぼーん<>あぼーん<>";
  const Checked checked =
      CheckOf({{u"1"}, {{u"1", {deleted, deleted, deleted, At(u"12:00:00")}}}, {{u"A", {u"1-3"}}}});
  EXPECT_EQ(Brief(checked.result.findings), std::vector<std::string>{});
}

TEST(CheckTest, PollDateIsTheMostCommonOrTheGivenOne) {
  // Posts 0 and 3 share one date, 1 and 2 the next day. The ids all differ, which keeps findings
  // about repeated ids out of the lists.
  const Poll poll{{u"1"},
                  {{u"1",
                    {At(u"12:00:00", u"ID:a"), Post(u"2004/01/02(金) 00:10:00 ID:b"),
                     Post(u"2004/01/02(金) 00:20:00 ID:c"), At(u"12:00:03", u"ID:d")}}},
                  {{u"A", {u"1-0", u"1-1", u"1-2", u"1-3"}}}};
  // Two and two: the earlier date is taken.
  EXPECT_EQ(CheckOf(poll).result.pollDate, (PostDate{2004, 1, 1}));
  EXPECT_EQ(Brief(CheckOf(poll).result.findings),
            (std::vector<std::string>{"日付 1-1", "日付 1-2"}));
  // A given date replaces the count, so the two votes that fitted before are now the odd ones.
  const Checked given = CheckOf(poll, {PostDate{2004, 1, 2}});
  EXPECT_EQ(given.result.pollDate, (PostDate{2004, 1, 2}));
  EXPECT_EQ(Brief(given.result.findings), (std::vector<std::string>{"日付 1-0", "日付 1-3"}));
}

// Lateness and unlisted keys can be told from the recorded time and state. The odd clock of 1-1
// gives no finding, because the record does not hold the post's third field.
TEST(CheckTest, WithoutTheLogsOnlyTheRecordIsChecked) {
  const PollRecord record = RecordOf(
      {{u"1"}, {{u"1", {At(u"23:30:00"), At(u"NY:AN")}}}, {{u"A", {u"1-0", u"1-1", u"2-0"}}}});
  EXPECT_EQ(Brief(CheckPoll(record, {}).findings),
            (std::vector<std::string>{"締切後 1-0", "未登録のスレッド 2-0"}));
}

TEST(CheckTest, FindingsAreInControlFileOrder) {
  const Checked checked = CheckOf(
      {{u"1", u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-5", u"1-0"}}, {u"B", {u"1-0", u"7-1"}}}});
  // Brief shows the line only for some kinds, so the lines are compared separately. Within a line
  // the votes keep their list order: 1-5 comes before 1-0.
  std::vector<std::int64_t> lines;
  for (const Finding& f : checked.result.findings) lines.push_back(f.line);
  EXPECT_EQ(
      Brief(checked.result.findings),
      (std::vector<std::string>{
          "重複したキー 1 @3 キー行の 2 番目は 1 番目と同じキーです。票は最初のものだけで数えます",
          "ログの範囲外 1-5",
          "重複 1-0 @5 同じ書き込みを複数のキャラクターに数えています: A 1, B 1",
          "重複 1-0 @7 同じ書き込みを複数のキャラクターに数えています: A 1, B 1",
          "未登録のスレッド 7-1"}));
  EXPECT_EQ(lines, (std::vector<std::int64_t>{3, 5, 5, 7, 7}));
}

TEST(CheckReportTest, FindingTableIsTsvInCp932WithCrLf) {
  Finding f;
  f.kind = Kind::kNoTime;
  f.character = u"春野さくら";
  f.line = 5;
  f.vote = u"1-0";
  f.key = u"1";
  f.post = u"0";
  f.field = u"あぼーん\tx";  // a TAB in a cell would shift the columns
  f.note = u"削除";
  MemoryTextFiles files;
  auto writer = files.CreateTextFile(u"report.txt");
  WriteTsv(FindingTable({f}), *writer);
  // The content is looked at only after Commit has succeeded, since the writer stands between the
  // table and the stored file.
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(*files.Get(u"report.txt"),
            testing::Sjis("種類\tキャラクター\t行\t票\tキー\t番号\t3番目の欄\t説明\r\n"
                          "時刻なし\t春野さくら\t5\t1-0\t1\t0\tあぼーん x\t削除\r\n"));
  // The same table as UTF-8 text ends its rows in LF alone; the TAB inside the cell becomes a
  // space here too.
  EXPECT_EQ(Utf8Tsv(FindingTable({f})),
            "種類\tキャラクター\t行\t票\tキー\t番号\t3番目の欄\t説明\n"
            "時刻なし\t春野さくら\t5\t1-0\t1\t0\tあぼーん x\t削除\n");
}

// One vote for each result. A vote without a time, or past the end of its log, still counts from
// row 0:00, while 0:30:00 counts from 1:00 and a late one from no row. The last 1-0 repeats the
// first but stands behind the empty vote, so it is not counted.
TEST(CheckReportTest, VoteTableGivesEveryVoteItsResult) {
  const Checked checked =
      CheckOf({{u"1"},
               {{u"1", {At(u"00:30:00"), At(u"23:30:00"), Post(u"あぼーん")}}},
               {{u"A", {u"1-0", u"1-1", u"1-2", u"1-3", u"2-0", u"", u"1-0"}}}});
  std::vector<std::string> rows;
  for (const Row& row : VoteTable(checked.record, checked.scans)) {
    // Columns 2, 6 and 7 are the vote, the time read and the first row that counts it; the first
    // row of the table is the heading.
    rows.push_back(Utf8(row[2] + u"|" + row[6] + u"|" + row[7]));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "票|読んだ時刻|最初の行", "1-0|0:30:00|1:00", "1-1|23:30:00|なし（締切後）",
                      "1-2|なし|0:00", "1-3|範囲外|0:00", "2-0||数えない（未登録のスレッド）",
                      "||数えない（空の票）", "1-0||数えない（読まれなかった票）"}));
}

TEST(CheckReportTest, SummaryHasEveryKindAndTheStatusLineCountsVotes) {
  const Checked checked =
      CheckOf({{u"1"}, {{u"1", kThreePosts}}, {{u"A", {u"1-0", u"1-5", u"9-0"}}}});
  const std::vector<std::u16string> lines = SummaryLines(checked.result);
  // One line for the date and one for each kind, those with 0 included, so a new kind changes the
  // count and may change which line is last.
  ASSERT_EQ(lines.size(), kKindCount + 1);
  EXPECT_EQ(lines.front(), u"投票日: 2004/01/01");
  EXPECT_EQ(lines[1], u"未登録のスレッド: 1");
  EXPECT_EQ(lines[2], u"ログの範囲外: 1");
  EXPECT_EQ(lines[3], u"時刻なし: 0");
  EXPECT_EQ(lines.back(), u"ログの文字コード: 0");
  EXPECT_EQ(StatusLine(checked.result.findings), u"確認が必要な票: 2 票 (表示 → 検票)");
}

// Findings on one vote count it once; votes the run never read count too; findings about no
// vote give the line in 件.
TEST(CheckReportTest, StatusLineCountsEachVoteOnce) {
  // voteOrder tells votes apart, and -1 stands for no single vote. `unread` is the number of votes
  // that such a finding adds by itself.
  auto about = [](Kind kind, std::int64_t vote, std::int32_t unread = 0) {
    Finding f;
    f.kind = kind;
    f.voteOrder = vote;
    f.unreadVotes = unread;
    return f;
  };
  // Without findings there is no status line at all, rather than one that says 0.
  EXPECT_EQ(StatusLine({}), std::nullopt);
  // Vote 3 has two findings but counts once, and vote 5 makes 2; the unread votes add 1 and 4,
  // which gives 7.
  EXPECT_EQ(VotesToCheck({about(Kind::kSameId, 3), about(Kind::kDate, 3), about(Kind::kSameId, 5),
                          about(Kind::kTrailingVote, -1, 1), about(Kind::kLastLine, -1, 4)}),
            7);
  // Neither finding concerns a vote, so the vote count would be 0; the line counts the findings
  // instead and changes its wording.
  EXPECT_EQ(StatusLine({about(Kind::kSameKey, -1), about(Kind::kForeignLog, -1)}),
            u"確認が必要な点: 2 件 (表示 → 検票)");
}

}  // namespace
}  // namespace kelvora::check
