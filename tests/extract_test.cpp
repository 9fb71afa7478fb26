// Vote extraction on small polls held in memory: every rule of reading, matching and deciding a
// post, seen through the list of written names (each row: the post, its result, the notes, the
// entrant and the name as written), and the generated control file's own lines.

#include "extract/extract.h"

#include <gtest/gtest.h>

#include <functional>

#include "check/check_run.h"
#include "check/per_post.h"
#include "extract/control_writer.h"
#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora::extract {
namespace {

using kelvora::testing::File;
using kelvora::testing::RecordingWindow;
using kelvora::testing::Sjis;
using kelvora::testing::U;
using kelvora::testing::Utf8;

// A post of the poll's day at `clock` by `id`, with `body` as the log stores it.
std::string P(const std::string& clock, const std::string& id, const std::string& body,
              const std::string& date = "2026/01/18(日)") {
  // The fields are name, mail (empty), date with clock and ID, body, and thread title (empty),
  // separated by "<>". An empty `id` drops the " ID:" label too, so a case that needs the label
  // without a value writes its line by hand.
  return "名無しさん<><>" + date + " " + clock + (id.empty() ? "" : " ID:" + id) + "<> " + body +
         " <>";
}
// The markers are written as entities, the way a log stores "<<" and ">>". V("") therefore makes
// an empty vote, not an absent one.
std::string V(const std::string& name) {
  return "&lt;&lt;" + name + "&gt;&gt;";
}

const std::vector<std::string> kSkeleton = {
    "logs",
    "テスト投票",
    "100 200",
    "■キャラクター春野さくら　No.1",
    "別名：さくら、はるのん",
    "■キャラクター秋月かえで",
    "■キャラクター夏目ひなた",
    "■キャラクターアイリス",
    "■キャラクターユイ",
    "■キャラクターﾕｲ",
    "■キャラクターEmma",
    "以上",
};

// The constructor runs one complete extraction, and the tests then read what it left behind: the
// summary, the messages in `window`, the files, the brief rows and the decoded output.
struct Poll {
  MemoryTextFiles files;
  RecordingWindow window;
  ExtractSummary summary;
  std::vector<std::string>
      rows;  // the list without its header, as "100-3 結果 [注記] 誰/書かれた名前"
  std::string output;  // the generated file, as UTF-8 with "\n"

  Poll(const std::vector<std::string>& log100, const std::vector<std::string>& log200,
       const std::function<void(ExtractOptions&)>& adjust = {},
       const std::vector<std::string>& skeleton = kSkeleton) {
    // Both logs are stored even when a test passes an empty one, because a key listed in the
    // skeleton without its log stops the extraction.
    files.Put(u"skeleton.txt", File(skeleton));
    files.Put(u"logs/100.dat", File(log100));
    files.Put(u"logs/200.dat", File(log200));
    ExtractOptions options;
    options.skeletonPath = u"skeleton.txt";
    options.outputPath = u"out.txt";
    // "-" sends the list to listToStream instead of a file. A test that sets another listPath
    // finds its list in `files`, and `rows` stays empty.
    options.listPath = u"-";
    options.pollDate = u"2026/01/18";
    options.threads = 1;
    std::string list;
    // Captures the local `list` by reference, which is sound because Extract runs before this
    // constructor returns.
    options.listToStream = [&](std::string_view row) { list += row; };
    // Runs after the defaults are set, so a test can override or clear any of them, pollDate
    // included.
    if (adjust) adjust(options);
    summary = Extract(options, window, files);
    // Cuts the collected text at each line feed; a last piece without one would be dropped.
    for (std::size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
      rows.push_back(Brief(list.substr(at, end - at)));
    }
    // The first row is the header. The guard matters when the extraction stopped before writing a
    // list or wrote it to a file, as erasing from an empty vector is undefined.
    if (!rows.empty()) rows.erase(rows.begin());
    // `output` stays empty if the extraction wrote no out.txt, for example after a stop or with
    // another outputPath.
    if (std::optional<std::string> bytes = files.Get(u"out.txt")) {
      output = Utf8(DecodeCp932(*bytes));
      // Carriage returns are removed so that expected texts can use plain "\n"; the CR LF endings
      // themselves are checked on the raw bytes in ControlFileWithVoteAndReviewLines.
      for (std::size_t at; (at = output.find('\r')) != std::string::npos;) output.erase(at, 1);
    }
  }

  // Shortens a ten-cell row to key, number, result, notes, entrant and written name (cells 0, 1,
  // 6, 7, 8 and 9). For example "100, 0, 1, 2026/01/18, 12:00:00, a1, 数えた, 別名, 春野さくら, はるのん", with
  // tabs for the commas, becomes "100-0 数えた [別名] 春野さくら/はるのん". Empty notes lose their brackets; an
  // empty entrant leaves "/" in front of the name.
  static std::string Brief(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t at = 0;;) {
      const std::size_t tab = row.find('\t', at);
      // For the last cell `tab` is npos, which substr takes as "to the end"; subtracting `at`
      // first would give a wrong length.
      cells.push_back(row.substr(at, tab == std::string::npos ? tab : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    // A wrong number of cells becomes a text that matches no expected row, so the comparison fails
    // and shows the row instead of reading past the vector.
    if (cells.size() != 10) return "bad row: " + row;
    return cells[0] + "-" + cells[1] + " " + cells[6] +
           (cells[7].empty() ? "" : " [" + cells[7] + "]") + " " + cells[8] + "/" + cells[9];
  }
};

// One poll and the rows it must give, in order. `name` becomes part of the gtest name, so it has
// to be unique and made of letters, digits or underscores. Without `adjust` the defaults of Poll
// apply.
struct RuleCase {
  const char* name;
  std::vector<std::string> log100;
  std::vector<std::string> log200;
  std::vector<std::string> rows;
  std::function<void(ExtractOptions&)> adjust = {};
};
// gtest finds this by argument-dependent lookup and prints the case's name in place of a dump of
// the object's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtractRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ExtractRules, DecidesEveryPost) {
  const RuleCase& c = GetParam();
  Poll poll(c.log100, c.log200, c.adjust);
  // Fatal, with the first message attached: a stopped extraction then reports its reason rather
  // than a confusing difference between row lists.
  ASSERT_EQ(poll.summary.outcome, RunOutcome::kFinished)
      << (poll.window.messages.empty() ? "" : Utf8(poll.window.messages[0]));
  // The order counts as well. Posts are listed by time across both logs, so 200-0 at 12:00:04.99
  // comes before 100-0 at 12:00:05. Fractions are cut off first: 12:00:00.90 in log 100 and
  // 12:00:00.10 in log 200 tie, and the lower key goes first. Posts without a readable clock
  // precede the timed ones.
  EXPECT_EQ(poll.rows, c.rows);
}

// Captures `n` by value because the returned function outlives this call, stored in kRuleCases or
// in the options.
auto PerPost(int n) {
  return [n](ExtractOptions& o) { o.perPost = n; };
}

// clang-format off
const RuleCase kRuleCases[] = {
    // Reading a post
    {"NameEqualToAnEntrant", {P("12:00:00.00", "a1", V("春野さくら"))}, {},
     {"100-0 数えた 春野さくら/春野さくら"}},
    {"FullWidthAndMixedMarkers",
     {P("12:00:00", "a1", "＜＜秋月かえで＞＞"), P("12:00:01", "a2", "＜&lt;夏目ひなた&gt;＞")}, {},
     {"100-0 数えた 秋月かえで/秋月かえで", "100-1 数えた 夏目ひなた/夏目ひなた"}},
    {"NameTrimmedOfBothSpaces", {P("12:00:00", "a1", "&lt;&lt;　春野さくら &gt;&gt;")}, {},
     {"100-0 数えた 春野さくら/春野さくら"}},
    {"TagsRemovedTheirTextKept",
     {P("12:00:00", "a1", "&lt;&lt;<b>春野</b>さくら&gt;&gt;")}, {},
     {"100-0 数えた 春野さくら/春野さくら"}},
    {"EntitiesDecoded", {P("12:00:00", "a1", "&#60;&#x3C;&#26149;野さくら&gt;&gt;")}, {},
     {"100-0 数えた 春野さくら/春野さくら"}},
    {"BreakEndsALineSoTheNameIsBroken",
     {P("12:00:00", "a1", "&lt;&lt;春野 <br> さくら&gt;&gt;")}, {},
     {"100-0 壊れた票 /春野"}},
    {"OpenerWithoutCloserIsABrokenVote", {P("12:00:00", "a1", "&lt;&lt;春野さくら&gt;")}, {},
     {"100-0 壊れた票 /春野さくら>"}},
    {"NothingBetweenTheMarkersIsAnEmptyVote", {P("12:00:00", "a1", "&lt;&lt; &gt;&gt;")}, {},
     {"100-0 空の票 /"}},
    {"CloserWithoutOpenerIsText",
     {P("12:00:00", "a1", "<a href=\"../test/read.cgi/x/100/1\">&gt;&gt;1</a> 乙")}, {}, {}},
    {"NameFieldIsNotSearched",
     {"&lt;&lt;春野さくら&gt;&gt;<><>2026/01/18(日) 12:00:00 ID:a1<> 本文 <>"}, {}, {}},
    {"LinesThatAreNoPosts",
     {"あぼーん<>あぼーん<>あぼーん<>あぼーん<>",
      "１００１<><>Over 1000 Thread<> " + V("春野さくら") + " <>",
      "名無し<><>2026/01/18(日) 12:00:00 ID:a1", P("12:00:01", "a2", "本文")}, {}, {}},
    {"TwoDigitYearIs20YY", {P("12:00:00", "a1", V("春野さくら"), "26/01/18")}, {},
     {"100-0 数えた 春野さくら/春野さくら"}},
    {"BeIgnoredAndTrailingMarkRemoved",
     {P("12:00:00.50", "a1● BE:842343564-2BP(2000)", V("春野さくら")),
      P("12:00:01", "a1", V("秋月かえで"))}, {},
     {"100-0 数えた 春野さくら/春野さくら", "100-1 再投票 秋月かえで/秋月かえで"}},
    // Matching
    {"AliasIsFlagged", {P("12:00:00", "a1", V("はるのん"))}, {},
     {"100-0 数えた [別名] 春野さくら/はるのん"}},
    {"FoldedNameIsFlagged",
     {P("12:00:00", "a1", V("ｱｲﾘｽ")), P("12:00:01", "a2", V("ＥＭＭＡ")),
      P("12:00:02", "a3", V("春野 さくら"))}, {},
     {"100-0 数えた [表記ゆれ] アイリス/ｱｲﾘｽ", "100-1 数えた [表記ゆれ] Emma/ＥＭＭＡ",
      "100-2 数えた [表記ゆれ] 春野さくら/春野 さくら"}},
    {"StrictCountsNoFoldedName", {P("12:00:00", "a1", V("ｱｲﾘｽ"))}, {},
     {"100-0 表記ゆれ /ｱｲﾘｽ"}, [](ExtractOptions& o) { o.strict = true; }},
    {"ExactNameWinsOverFolding", {P("12:00:00", "a1", V("ﾕｲ"))}, {}, {"100-0 数えた ﾕｲ/ﾕｲ"}},
    {"TwoEntrantsAfterFoldingIsAmbiguous", {P("12:00:00", "a1", V("ﾕ ｲ"))}, {},
     {"100-0 曖昧 /ﾕ ｲ"}},
    {"NoPartOfANameMatches", {P("12:00:00", "a1", V("春野")), P("12:00:01", "a2", V("さく"))}, {},
     {"100-0 名簿外 /春野", "100-1 名簿外 /さく"}},
    // Deciding
    {"OtherDate", {P("12:00:00", "a1", V("春野さくら"), "2026/01/19(月)")}, {},
     {"100-0 日付 春野さくら/春野さくら"}},
    {"NoReadableClock",
     {P("NY:AN:NY.AN", "a1", V("春野さくら")), P("24:00:00", "a2", V("春野さくら"))}, {},
     {"100-0 時刻なし 春野さくら/春野さくら", "100-1 時刻なし 春野さくら/春野さくら"}},
    {"OpeningTime",
     {P("0:59:59.99", "a1", V("春野さくら")), P("01:00:00.00", "a2", V("春野さくら"))}, {},
     {"100-0 開始前 春野さくら/春野さくら", "100-1 数えた 春野さくら/春野さくら"},
     [](ExtractOptions& o) { o.openSeconds = 3600; }},
    {"DeadlineBySecondsTruncated",
     {P("23:00:59.99", "a1", V("春野さくら")), P("23:01:00.00", "a2", V("春野さくら"))}, {},
     {"100-0 数えた [丸め注意] 春野さくら/春野さくら", "100-1 締切後 春野さくら/春野さくら"}},
    {"OwnClosingTime", {P("22:00:01", "a1", V("春野さくら"))}, {},
     {"100-0 締切後 春野さくら/春野さくら"}, [](ExtractOptions& o) { o.closeSeconds = 22 * 3600; }},
    {"HiddenId", {P("12:00:00", "???", V("春野さくら")), P("12:00:01", "???0", V("春野さくら"))},
     {}, {"100-0 ID非表示 春野さくら/春野さくら", "100-1 ID非表示 春野さくら/春野さくら"}},
    {"NoId",
     {P("12:00:00", "", V("春野さくら")),
      "名無し<><>2026/01/18(日) 12:00:01 ID: <> " + V("春野さくら") + " <>"}, {},
     {"100-0 IDなし 春野さくら/春野さくら", "100-1 IDなし 春野さくら/春野さくら"}},
    {"NoMatchedName", {P("12:00:00", "a1", V("誰か") + V(""))}, {},
     {"100-0 名簿外 /誰か", "100-0 空の票 /"}},
    {"TooManyEntrants", {P("12:00:00", "a1", V("春野さくら") + V("秋月かえで"))}, {},
     {"100-0 多すぎ 春野さくら/春野さくら", "100-0 多すぎ 秋月かえで/秋月かえで"}},
    {"OneEntrantNamedTwiceIsOneVote", {P("12:00:00", "a1", V("春野さくら") + V("さくら"))}, {},
     {"100-0 数えた 春野さくら/春野さくら", "100-0 数えた [別名] 春野さくら/さくら"}},
    {"UpToNEntrants",
     {P("12:00:00", "a1", V("春野さくら") + V("秋月かえで")),
      P("12:00:01", "a2", V("春野さくら") + V("秋月かえで") + V("夏目ひなた"))}, {},
     {"100-0 数えた 春野さくら/春野さくら", "100-0 数えた 秋月かえで/秋月かえで",
      "100-1 多すぎ 春野さくら/春野さくら", "100-1 多すぎ 秋月かえで/秋月かえで",
      "100-1 多すぎ 夏目ひなた/夏目ひなた"},
     PerPost(2)},
    {"UnmatchedNameOfACountedPostKeepsItsKind", {P("12:00:00", "a1", V("春野さくら") + V("誰か"))},
     {}, {"100-0 数えた 春野さくら/春野さくら", "100-0 名簿外 /誰か"}},
    {"FirstValidPostOfAnIdCounts",
     {P("12:00:00", "a1", V("春野さくら") + V("秋月かえで")), P("12:00:01", "a1", V("誰か")),
      P("12:00:02", "a1", V("夏目ひなた")), P("12:00:03", "a1", V("春野さくら"))}, {},
     {"100-0 多すぎ 春野さくら/春野さくら", "100-0 多すぎ 秋月かえで/秋月かえで",
      "100-1 名簿外 /誰か", "100-2 数えた 夏目ひなた/夏目ひなた",
      "100-3 再投票 春野さくら/春野さくら"}},
    {"IdsComparedAcrossThreadsInTimeOrder",
     {P("12:00:05", "a1", V("春野さくら"))}, {P("12:00:04.99", "a1", V("秋月かえで"))},
     {"200-0 数えた 秋月かえで/秋月かえで", "100-0 再投票 春野さくら/春野さくら"}},
    {"SameClockInKeyOrder",
     {P("12:00:00.90", "a1", V("春野さくら"))}, {P("12:00:00.10", "a1", V("秋月かえで"))},
     {"100-0 数えた 春野さくら/春野さくら", "200-0 再投票 秋月かえで/秋月かえで"}},
    {"PostWithoutClockFirst", {P("12:00:00", "a1", V("春野さくら")), P("NY:AN:NY.AN", "a1", V("秋月かえで"))},
     {}, {"100-1 時刻なし 秋月かえで/秋月かえで", "100-0 数えた 春野さくら/春野さくら"}},
    {"SupersetReplaces",
     {P("12:00:00", "a1", V("春野さくら")), P("12:00:01", "a1", V("春野さくら") + V("秋月かえで")),
      P("12:00:02", "a1", V("夏目ひなた") + V("秋月かえで"))}, {},
     {"100-0 置き換え 春野さくら/春野さくら", "100-1 数えた 春野さくら/春野さくら",
      "100-1 数えた 秋月かえで/秋月かえで", "100-2 再投票 夏目ひなた/夏目ひなた",
      "100-2 再投票 秋月かえで/秋月かえで"},
     [](ExtractOptions& o) { o.perPost = 3; o.revote = Revote::kSuperset; }},
    {"SupersetNeedsMore",
     {P("12:00:00", "a1", V("春野さくら")), P("12:00:01", "a1", V("さくら"))}, {},
     {"100-0 数えた 春野さくら/春野さくら", "100-1 再投票 [別名] 春野さくら/さくら"},
     [](ExtractOptions& o) { o.revote = Revote::kSuperset; }},
    {"Codes",
     {P("12:00:00", "a1", "[[AB12-one]] " + V("春野さくら")),
      P("12:00:01", "a2", V("春野さくら")),
      P("12:00:02", "a3", "[[AB12-two]][[AB12-six]] " + V("春野さくら")),
      P("12:00:03", "a4", "[[AB12-one]] " + V("秋月かえで")),
      P("12:00:04", "a1", "[[AB12-one]] " + V("秋月かえで"))}, {},
     {"100-0 数えた 春野さくら/春野さくら", "100-1 コードなし 春野さくら/春野さくら",
      "100-2 コードなし 春野さくら/春野さくら", "100-3 コード重複 秋月かえで/秋月かえで",
      "100-4 再投票 秋月かえで/秋月かえで"},
     [](ExtractOptions& o) { o.codePattern = u"\\[\\[AB12-[a-z]+\\]\\]"; }},
    {"CodeTakenOutBeforeNames",
     {P("12:00:00", "a1", "{{春野{{X}}さくら}}")}, {}, {"100-0 数えた 春野さくら/春野さくら"},
     [](ExtractOptions& o) {
       o.openMarker = u"{{";
       o.closeMarker = u"}}";
       // The regular expression matches the literal "{{X}}". Removing it turns "{{春野{{X}}さくら}}"
       // into "{{春野さくら}}", which names an entrant. Looking for names first would end the vote at
       // the code's own "}}" and read "春野{{X".
       o.codePattern = u"\\{\\{X\\}\\}";
     }},
    {"OwnMarkers",
     {P("12:00:00", "a1", "{{春野さくら}} " + V("秋月かえで")), P("12:00:01", "a2", "｛｛夏目ひなた}}")},
     {}, {"100-0 数えた 春野さくら/春野さくら", "100-1 数えた 夏目ひなた/夏目ひなた"},
     [](ExtractOptions& o) {
       // With these markers "<<秋月かえで>>" is plain text: it gives no row and does not make the first
       // post 多すぎ. The second post shows that a full-width "｛｛" still opens a vote closed by a
       // half-width "}}".
       o.openMarker = u"{{";
       o.closeMarker = u"}}";
     }},
    // Flags of a counted vote
    {"RoundedIntoTheNextRow",
     {P("01:00:59.50", "a1", V("春野さくら")), P("01:00:58.99", "a2", V("春野さくら")),
      P("01:10:59.99", "a3", V("春野さくら"))}, {},
     {"100-1 数えた 春野さくら/春野さくら", "100-0 数えた [丸め注意] 春野さくら/春野さくら",
      "100-2 数えた 春野さくら/春野さくら"}},
    {"RunReadsAnotherTime",
     {"名無し<><>2026/01/18(日)12:00:00 ID:a1<> " + V("春野さくら") + " <>",
      "名無し<><>2026/01/18 (日) 12:00:01 ID:a2<> " + V("はるのん") + " <>"}, {},
     {"100-0 数えた [時刻の形式注意] 春野さくら/春野さくら",
      "100-1 数えた [別名 時刻の形式注意] 春野さくら/はるのん"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ExtractRules, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractPollDate, TheDateMostPostsNamingAnEntrantHaveTheEarliestOfATie) {
  // An empty pollDate makes the extraction work out the day from the posts.
  const auto adjust = [](ExtractOptions& o) { o.pollDate.clear(); };
  // One post naming an entrant on the 19th and one on the 18th: the earlier date wins although the
  // 19th stands first in the log. The third post names no entrant, so it does not break the tie.
  Poll tie({P("12:00:00", "a1", V("春野さくら"), "2026/01/19(月)"),
            P("12:00:00", "a2", V("春野さくら"), "2026/01/18(日)"), P("12:00:00", "a3", V("誰か"))},
           {}, adjust);
  EXPECT_EQ(tie.summary.pollDate, u"2026/01/18");
  // The 17th has the most posts, three, but none of them names an entrant. That leaves two for the
  // 19th against one for the 18th.
  Poll most({P("12:00:00", "a1", V("春野さくら"), "2026/01/19(月)"),
             P("12:00:01", "a2", V("春野さくら"), "2026/01/19(月)"),
             P("12:00:00", "a3", V("春野さくら"), "2026/01/18(日)"),
             P("12:00:00", "a4", V("誰か") + V(""), "2026/01/17(土)"),
             P("12:00:01", "a5", V("誰か"), "2026/01/17(土)"),
             P("12:00:02", "a6", V("誰か"), "2026/01/17(土)")},
            {}, adjust);
  EXPECT_EQ(most.summary.pollDate, u"2026/01/19");
  // With no post naming an entrant there is no date to choose, so the extraction stops with one
  // message and leaves no output file.
  Poll none({P("12:00:00", "a1", V("誰か"))}, {}, adjust);
  EXPECT_EQ(none.summary.outcome, RunOutcome::kStopped);
  ASSERT_EQ(none.window.messages.size(), 1u);
  EXPECT_NE(none.window.messages[0].find(u"投票日を決められません"), std::u16string::npos);
  EXPECT_FALSE(none.files.Get(u"out.txt"));
}

TEST(ExtractOutput, ControlFileWithVoteAndReviewLines) {
  // Eleven votes for one entrant, one more than a vote line holds, so that 100-10 has to go onto a
  // second line. The IDs b0 to b10 differ, as a repeated ID would turn later posts into revotes.
  std::vector<std::string> log100;
  for (int i = 0; i < 11; ++i) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "12:%02d:00", i);
    log100.push_back(P(clock, "b" + std::to_string(i), V("秋月かえで")));
  }
  // Post 0 is counted through an alias. Post 1 has the same ID but names no entrant, so it is 票なし,
  // not a revote. Post 2 is counted and also has an opener without a closer, so it appears both in
  // the vote line and among the review lines. Post 3 has a hidden ID and combines a good, an empty
  // and a broken vote in one review line.
  Poll poll(log100,
            {P("13:00:00", "a1", V("はるのん")), P("13:00:01", "a1", V("ミスター, キャラクター")),
             P("14:00:00", "a2", V("春野さくら") + "&lt;&lt;&#128512;"),
             P("15:00:00", "???", V("夏目ひなた") + V("") + "&lt;&lt;ひな")});
  // Entrants without votes still get a "；抽出 0票" line, and the alias line of 春野さくら stays directly
  // under its character line. In the review lines "ミスター, キャラクター" is changed by Defused, and the
  // emoji remains a character reference because CP932 cannot hold it.
  const std::string expected =
      "logs\n"
      "テスト投票\n"
      "100 200\n"
      "；票の抽出 2026/01/18 0:00:00～23:00:59 1レス1票\n"
      "■キャラクター春野さくら　No.1\n"
      "別名：さくら、はるのん\n"
      "；抽出 2票\n"
      "200-0, 200-2, \n"
      "；別名 200-0 13:00:00 ID:a1 <<はるのん>>\n"
      "■キャラクター秋月かえで\n"
      "；抽出 11票\n"
      "100-0, 100-1, 100-2, 100-3, 100-4, 100-5, 100-6, 100-7, 100-8, 100-9, \n"
      "100-10, \n"
      "■キャラクター夏目ひなた\n"
      "；抽出 0票\n"
      "■キャラクターアイリス\n"
      "；抽出 0票\n"
      "■キャラクターユイ\n"
      "；抽出 0票\n"
      "■キャラクターﾕｲ\n"
      "；抽出 0票\n"
      "■キャラクターEmma\n"
      "；抽出 0票\n"
      "；数えなかった書き込み\n"
      "；票なし 200-1 13:00:01 ID:a1 <<ミスター，キャラ>>\n"
      "；壊れた票 200-2 14:00:00 ID:a2 <<&#128512;\n"
      "；ID非表示 200-3 15:00:00 ID:??? <<夏目ひなた>> <<>> <<ひな\n"
      "以上\n";
  EXPECT_EQ(poll.output, expected);
  // CP932 with CR LF, every line.
  const std::optional<std::string> bytes = poll.files.Get(u"out.txt");
  ASSERT_TRUE(bytes);
  std::string crlf;
  for (const char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Compares the raw bytes, since `output` was decoded and stripped of carriage returns and would
  // hide a wrong encoding or line ending.
  EXPECT_EQ(*bytes, Sjis(crlf));
}

TEST(ExtractOutput, SkeletonLinesCopiedByteForByteAndVoteLinesDropped) {
  std::vector<std::string> skeleton = kSkeleton;
  skeleton[1] = "第1回　人気投票  (半角 ｶﾅ)";
  // The later position is filled first so that the second insertion can still use an index of the
  // original skeleton. The vote line lands after the alias line of 春野さくら, and the memo then goes
  // between that entrant's name and alias.
  skeleton.insert(skeleton.begin() + 5, "100-3, 200-4, ");
  skeleton.insert(skeleton.begin() + 4, "；雛形のメモ");
  Poll poll({P("12:00:00", "a1", V("春野さくら"))}, {}, {}, skeleton);
  ASSERT_EQ(poll.summary.outcome, RunOutcome::kFinished);
  // Counts dropped lines, not votes: the one line removed holds two.
  EXPECT_EQ(poll.summary.skeletonVotesDropped, 1);
  // The title keeps its full-width space, its double space and its half-width kana, which shows
  // that skeleton text is not normalized on the way through.
  EXPECT_EQ(poll.output.substr(0, poll.output.find("；票の抽出")),
            "logs\n第1回　人気投票  (半角 ｶﾅ)\n100 200\n");
  // The poll has a single post, 100-0, so "100-3" could come from nowhere but the skeleton's old
  // vote line.
  EXPECT_EQ(poll.output.find("100-3"), std::string::npos);
  const std::vector<std::u16string> lines = SummaryLines(poll.summary);
  EXPECT_EQ(lines.front(), u"投票日: 2026/01/18");
  EXPECT_EQ(lines.back(), u"雛形の投票行 1 行は写していません");
}

TEST(ExtractOutput, SummaryCountsPostsVotesKindsAndFlags) {
  // The first post is counted with two entrants, one by alias; the second names nobody on the
  // list; the third has no markers. This gives three posts read, two with markers and two votes,
  // but one post under 数えた, so votes and counted posts must not be mixed up. No skeleton line was
  // dropped, so the closing line about that is absent.
  Poll poll({P("12:00:00", "a1", V("さくら") + V("秋月かえで")), P("12:00:01", "a1", V("誰か")),
             "名無しさん<><>2026/01/18(日) 12:00:02 ID:a3<> 本文 <>"},
            {}, PerPost(2));
  ASSERT_EQ(poll.summary.outcome, RunOutcome::kFinished);
  const std::vector<std::u16string> expected = {u"投票日: 2026/01/18",
                                                u"読んだ書き込み: 3",
                                                u"印のある書き込み: 2",
                                                u"数えた票: 2",
                                                u"数えた: 1",
                                                u"票なし: 1",
                                                u"別名: 1"};
  EXPECT_EQ(SummaryLines(poll.summary), expected);
}

TEST(ExtractList, FileIsCp932WithCrLfAndAHeaderRow) {
  Poll poll({P("12:00:00.62", "a1", V("はるのん"))}, {},
            [](ExtractOptions& o) { o.listPath = u"list.tsv"; });
  const std::optional<std::string> list = poll.files.Get(u"list.tsv");
  ASSERT_TRUE(list);
  // 番号 counts posts from 0 and レス番号 from 1, so the first post shows both 0 and 1. The clock
  // 12:00:00.62 is written as 12:00:00, without its fraction.
  EXPECT_EQ(*list,
            Sjis("キー\t番号\tレス番号\t日付\t時刻\tID\t結果\t注記\tキャラクター\t書かれた名前\r\n"
                 "100\t0\t1\t2026/01/18\t12:00:00\ta1\t数えた\t別名\t春野さくら\tはるのん\r\n"));
}

// The skeleton's faults: the stop names the file, the line and its text, and nothing is written.
struct SkeletonCase {
  const char* name;
  std::vector<std::string> lines;  // from the 4th line on, before "以上"
  std::string message;             // a part of the message
  std::string line;                // "行: N"
};
void PrintTo(const SkeletonCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtractSkeleton : public ::testing::TestWithParam<SkeletonCase> {};

TEST_P(ExtractSkeleton, IsRefusedWithItsLine) {
  const SkeletonCase& c = GetParam();
  std::vector<std::string> skeleton = {"logs", "題", "100"};
  skeleton.insert(skeleton.end(), c.lines.begin(), c.lines.end());
  skeleton.push_back("以上");
  Poll poll({P("12:00:00", "a1", V("春野"))}, {}, {}, skeleton);
  EXPECT_EQ(poll.summary.outcome, RunOutcome::kStopped);
  // The user gets exactly one message for a faulty skeleton.
  ASSERT_EQ(poll.window.messages.size(), 1u);
  const std::string message = Utf8(poll.window.messages[0]);
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
  EXPECT_NE(message.find("ファイル: skeleton.txt"), std::string::npos) << message;
  EXPECT_NE(message.find(c.line), std::string::npos) << message;
  EXPECT_FALSE(poll.files.Get(u"out.txt"));
}

const SkeletonCase kSkeletonCases[] = {
    {"EmptyName", {"■キャラクター春野", "■キャラクター　No.2"}, "キャラクター名が空です", "行: 5"},
    {"SameName", {"■キャラクター春野", "■キャラクター春野　別"}, "同じ名前", "行: 5"},
    {"AliasOfAnother",
     {"■キャラクター春野", "別名：はる", "■キャラクター秋月", "別名：あき、はる"},
     "ほかのキャラクター",
     "行: 7"},
    {"AliasIsAnotherName",
     {"■キャラクター春野", "別名：秋月", "■キャラクター秋月"},
     "ほかのキャラクター",
     "行: 6"},
    {"AliasBeforeCharacter", {"別名：はる", "■キャラクター春野"}, "キャラクター行より前", "行: 4"},
    {"AliasWithComma", {"■キャラクター春野", "別名：はる, はるる"}, "\", \"", "行: 5"},
    {"TabInName", {"■キャラクター春\t野"}, "TAB", "行: 4"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExtractSkeleton, ::testing::ValuesIn(kSkeletonCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractFiles, OutputIsNeverTheSkeletonOrALog) {
  Poll sameAsSkeleton({P("12:00:00", "a1", V("春野さくら"))}, {},
                      [](ExtractOptions& o) { o.outputPath = u"skeleton.txt"; });
  EXPECT_EQ(sameAsSkeleton.summary.outcome, RunOutcome::kStopped);
  // Poll stored exactly these bytes, so equality proves that the stop came before the skeleton was
  // touched.
  EXPECT_EQ(*sameAsSkeleton.files.Get(u"skeleton.txt"), File(kSkeleton));

  // Rebuilds the bytes that Poll stores for log 100, to compare with after the refused run.
  const std::string log = File({P("12:00:00", "a1", V("春野さくら"))});
  Poll overALog({P("12:00:00", "a1", V("春野さくら"))}, {},
                [](ExtractOptions& o) { o.outputPath = u"logs/100.dat"; });
  EXPECT_EQ(overALog.summary.outcome, RunOutcome::kStopped);
  ASSERT_EQ(overALog.window.messages.size(), 1u);
  EXPECT_NE(overALog.window.messages[0].find(u"今回読み込んだファイル"), std::u16string::npos);
  EXPECT_EQ(*overALog.files.Get(u"logs/100.dat"), log);

  // The same rule covers the list. Log 200 is empty here, so even a lone header row written over
  // it would show up in the comparison.
  Poll listOverALog({P("12:00:00", "a1", V("春野さくら"))}, {},
                    [](ExtractOptions& o) { o.listPath = u"logs/200.dat"; });
  EXPECT_EQ(listOverALog.summary.outcome, RunOutcome::kStopped);
  EXPECT_EQ(*listOverALog.files.Get(u"logs/200.dat"), File({}));
}

TEST(ExtractFiles, AHugeLineIsReadFromItsFirstMebibyte) {
  // The vote stands before 3 MiB (3 << 20 = 3,145,728) of filler, inside the part that is read.
  // The next post must still be number 1: the unread rest of the line may neither count as another
  // post nor hide the one after it.
  const std::string huge = P("12:00:00", "a1", V("春野さくら") + std::string(3 << 20, 'x'));
  Poll poll({huge, P("12:00:01", "a2", V("秋月かえで"))}, {});
  ASSERT_EQ(poll.summary.outcome, RunOutcome::kFinished);
  EXPECT_EQ(poll.rows, (std::vector<std::string>{"100-0 数えた 春野さくら/春野さくら",
                                                 "100-1 数えた 秋月かえで/秋月かえで"}));
}

TEST(ExtractFiles, APollDateOfAnotherFormIsRefused) {
  // One date lacks the leading zero, one has the right form but names a day that does not exist,
  // and one is no date. The form alone is therefore not enough to pass.
  for (const char16_t* date : {u"2026/1/18", u"2026/02/30", u"x"}) {
    Poll poll({P("12:00:00", "a1", V("春野さくら"))}, {},
              [&](ExtractOptions& o) { o.pollDate = date; });
    EXPECT_EQ(poll.summary.outcome, RunOutcome::kStopped);
    ASSERT_EQ(poll.window.messages.size(), 1u);
    // rfind with position 0 can match at the start only, so this checks how the message begins.
    EXPECT_EQ(poll.window.messages[0].rfind(u"投票日は 2026/01/18 の形で", 0), 0u);
    EXPECT_FALSE(poll.files.Get(u"out.txt"));
  }
}

TEST(ExtractFiles, EmptyMarkersAreRefusedBeforeAnythingIsRead) {
  // One empty marker is enough for the refusal; the opening marker keeps its default.
  Poll poll({P("12:00:00", "a1", V("春野さくら"))}, {},
            [](ExtractOptions& o) { o.closeMarker.clear(); });
  EXPECT_EQ(poll.summary.outcome, RunOutcome::kStopped);
  EXPECT_EQ(
      poll.window.messages,
      std::vector<std::u16string>{u"名前を囲む記号が空です。開きと閉じの記号を指定してください"});
  EXPECT_FALSE(poll.files.Get(u"out.txt"));
}

TEST(ExtractOutput, ReviewLinesNeverReadAsVotesOrCharacters) {
  // Vote lines separate their entries with ", " and character lines contain キャラクター, so Defused
  // rewrites both. One pass is not enough: shortening the inner word of キャラキャラクタークター to キャラ leaves
  // キャラキャラクター, which contains the word again; the next replacement gives キャラキャラ.
  EXPECT_EQ(Defused(u"a, b, , キャラクター キャラキャラクタークター"),
            u"a，b，，キャラ キャラキャラ");
  EXPECT_EQ(Defused(u"春野さくら"), u"春野さくら");
}

TEST(ExtractFiles, ExistingOutputReplacedOnlyWhenTheUserAgrees) {
  // Set up without Poll because the output must exist beforehand and two windows with different
  // answers run on the same files. No pollDate is set, so the day comes from the one post.
  MemoryTextFiles files;
  files.Put(u"skeleton.txt", File(kSkeleton));
  files.Put(u"logs/100.dat", File({P("12:00:00", "a1", V("春野さくら"))}));
  files.Put(u"logs/200.dat", File({}));
  files.Put(u"out.txt", "old");
  ExtractOptions options;
  options.skeletonPath = u"skeleton.txt";
  options.outputPath = u"out.txt";
  RecordingWindow cancel(false);
  EXPECT_EQ(Extract(options, cancel, files).outcome, RunOutcome::kDeclined);
  EXPECT_EQ(cancel.questions,
            std::vector<std::u16string>{u"Output file は存在しますが、そのまま実行しますか？"});
  EXPECT_EQ(*files.Get(u"out.txt"), "old");
  // The user agrees this time, but the final write fails. The old content must survive, so the
  // existing file may not be emptied or removed before the new one is complete.
  files.FailCommit(u"out.txt");
  RecordingWindow ok(true);
  EXPECT_EQ(Extract(options, ok, files).outcome, RunOutcome::kStopped);
  EXPECT_EQ(*files.Get(u"out.txt"), "old");
}

TEST(ExtractFiles, LogsThatCannotBeUsedStopTheExtraction) {
  // These lines start with a post number and carry the ID in the last field, unlike the lines P
  // builds. The stop must name the log, and the message writes its path with a backslash although
  // it was stored with a slash.
  Poll foreign({"1<>名無し<><>2026/01/18(日) 12:00:00<> " + V("春野さくら") + " <><>a1",
                "2<>名無し<><>2026/01/18(日) 12:00:01<> 本文 <><>a2"},
               {});
  EXPECT_EQ(foreign.summary.outcome, RunOutcome::kStopped);
  ASSERT_EQ(foreign.window.messages.size(), 1u);
  EXPECT_NE(foreign.window.messages[0].find(u"別の掲示板の形式"), std::u16string::npos);
  EXPECT_NE(foreign.window.messages[0].find(u"logs\\100.dat"), std::u16string::npos);
  EXPECT_FALSE(foreign.files.Get(u"out.txt"));

  // Poll stores both logs, so this part prepares its own files: the skeleton lists the keys 100
  // and 200, and log 200 is left out.
  MemoryTextFiles files;
  files.Put(u"skeleton.txt", File(kSkeleton));
  files.Put(u"logs/100.dat", File({}));
  ExtractOptions options;
  options.skeletonPath = u"skeleton.txt";
  options.outputPath = u"out.txt";
  RecordingWindow window;
  EXPECT_EQ(Extract(options, window, files).outcome, RunOutcome::kStopped);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find(u"スレッドログが存在しません"), std::u16string::npos);
  EXPECT_FALSE(files.Get(u"out.txt"));
}

// A post naming two entrants is under two characters: no 重複 when the file says 1レス2票.
TEST(ExtractCheck, AcceptsUpToNEntrantsAPostFromTheExtractionLine) {
  Poll poll({P("12:00:00", "a1", V("春野さくら") + V("秋月かえで")),
             P("12:00:01", "a2", V("春野さくら"))},
            {}, PerPost(2));
  ASSERT_EQ(poll.summary.outcome, RunOutcome::kFinished);
  RecordingWindow window;
  RunOptions options;
  options.keepVotes = true;
  // Uses the same in-memory files, so the run reads the out.txt that the extraction has just
  // written.
  const RunResult run = kelvora::Run(u"out.txt", u"table.txt", window, poll.files, options);
  ASSERT_EQ(run.outcome, RunOutcome::kFinished);
  EXPECT_EQ(check::PerPostOfControlFile(poll.files, u"out.txt"), 2);
  // Checks the finished run with the given limit and keeps only the same-post findings, so that
  // other kinds cannot disturb the comparison.
  const auto kinds = [&](int perPost) {
    std::vector<std::u16string> found;
    for (const check::Finding& f :
         check::CheckRun(run, poll.files, {std::nullopt, perPost}).result.findings) {
      if (f.kind == check::Kind::kSamePost) found.emplace_back(check::KindName(f.kind));
    }
    return found;
  };
  EXPECT_EQ(kinds(2), std::vector<std::u16string>{});
  // At a limit of one, post 100-0 stands under two characters and gives two findings; post 100-1,
  // with one entrant, adds none.
  EXPECT_EQ(kinds(1), (std::vector<std::u16string>{u"重複", u"重複"}));
}

TEST(ExtractCheck, ExtractionLineIsReadBackExactly) {
  // A round trip through writer and reader, with a two-digit count so that a reader taking one
  // digit would fail. The rejected lines below have a zero count, a count that is no number, and a
  // comment that is not an extraction line although it contains "1レス3票".
  EXPECT_EQ(check::PerPostOfLine(check::ExtractionLine(u"2026/01/18", u"0:00:00", u"23:00:59", 25)),
            25);
  EXPECT_EQ(check::PerPostOfLine(u"；票の抽出 2026/01/18 0:00:00～23:00:59 1レス0票"),
            std::nullopt);
  EXPECT_EQ(check::PerPostOfLine(u"；票の抽出 2026/01/18 1レスx票"), std::nullopt);
  EXPECT_EQ(check::PerPostOfLine(u"；メモ 1レス3票"), std::nullopt);
}

}  // namespace
}  // namespace kelvora::extract
