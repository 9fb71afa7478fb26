// Slips of a hand-made control file, each tried on the bundled sample with one line changed: the
// run finishes, its table is byte for byte the table of the same run without the check, and the
// check names the kind of the slip and its line. The clean sample gives none of these kinds.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include "check/check_run.h"
#include "check/report.h"
#include "cli/cli.h"
#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora::check {
namespace {

using kelvora::testing::RecordingWindow;
using kelvora::testing::Utf8;
using Lines = std::vector<std::string>;  // the control file's lines as UTF-8, line 1 first

constexpr const char* kKeys[] = {"1072915200", "1072969200", "1073001600"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Lines SampleLines() {
  std::string text =
      Utf8(DecodeCp932(ReadFile(std::string(KELVORA_EXAMPLES_DIR) + "/graphbase.txt")));
  Lines lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

std::string& Line(Lines& lines, std::size_t number) {
  return lines.at(number - 1);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The sample in memory as the command line sees it from its folder, with the control file's
// lines as given and, when `editLogs` is given, the logs changed by it.
MemoryTextFiles SampleFiles(const Lines& control,
                            const std::function<void(MemoryTextFiles&)>& editLogs = nullptr) {
  MemoryTextFiles files;
  files.Put(u"graphbase.txt", testing::File(control));
  for (const char* key : kKeys) {
    files.Put(u"logs/" + FromUtf8(key) + u".dat",
              ReadFile(std::string(KELVORA_EXAMPLES_DIR) + "/logs/" + key + ".dat"));
  }
  if (editLogs) editLogs(files);
  return files;
}

struct Slip {
  const char* name;
  std::function<void(Lines&)> edit;
  std::function<void(MemoryTextFiles&)> editLogs;
  Kind kind;          // the kind it must give
  std::int64_t line;  // on this control-file line
};
void PrintTo(const Slip& slip, std::ostream* os) {
  *os << slip.name;
}

bool IsNewKind(Kind kind) {
  return kind >= Kind::kLastLine;
}

std::string Listed(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) {
    text += Utf8(KindName(f.kind)) + " " + std::to_string(f.line) + " " + Utf8(f.vote) + ": " +
            Utf8(f.note) + "\n";
  }
  return text;
}

class SlipTest : public ::testing::TestWithParam<Slip> {};

TEST_P(SlipTest, TheCheckNamesTheSlipAndTheTableIsTheRunsOwn) {
  Lines lines = SampleLines();
  GetParam().edit(lines);

  MemoryTextFiles plain = SampleFiles(lines, GetParam().editLogs);
  RecordingWindow plainWindow;
  ASSERT_EQ(kelvora::Run(u"graphbase.txt", u"goutput.txt", plainWindow, plain).outcome,
            RunOutcome::kFinished);

  MemoryTextFiles files = SampleFiles(lines, GetParam().editLogs);
  RecordingWindow window;
  RunOptions options;
  options.keepVotes = true;
  const RunResult run = kelvora::Run(u"graphbase.txt", u"goutput.txt", window, files, options);
  ASSERT_EQ(run.outcome, RunOutcome::kFinished);
  const PollCheck check = CheckRun(run, files);
  EXPECT_TRUE(files.Get(u"goutput.txt") == plain.Get(u"goutput.txt"));
  EXPECT_EQ(window.status, plainWindow.status);

  const auto& findings = check.result.findings;
  EXPECT_TRUE(std::any_of(
      findings.begin(), findings.end(),
      [&](const Finding& f) { return f.kind == GetParam().kind && f.line == GetParam().line; }))
      << "no " << Utf8(KindName(GetParam().kind)) << " on line " << GetParam().line << " in\n"
      << Listed(findings);
  for (const Finding& f : findings) {
    EXPECT_FALSE(f.note.empty()) << Utf8(KindName(f.kind));
  }
  // A slip is said where it is, not as a flood of votes whose names were not found.
  if (GetParam().kind != Kind::kNameMissing && GetParam().kind != Kind::kOffByOne) {
    EXPECT_EQ(CountOf(findings, Kind::kNameMissing), 0u) << Listed(findings);
  }
}

// Every index of the lines given one more, as a list copied from the board's レス番号 has it.
void CountFromOne(Lines& lines, std::size_t first, std::size_t last) {
  const std::regex index("-([0-9]+)");
  for (std::size_t n = first; n <= last; ++n) {
    std::string& line = Line(lines, n);
    std::string shifted;
    auto end = std::sregex_iterator();
    std::size_t from = 0;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), index); m != end; ++m) {
      shifted +=
          line.substr(from, m->position() - from) + "-" + std::to_string(std::stoi((*m)[1]) + 1);
      from = m->position() + m->length();
    }
    line = shifted + line.substr(from);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sample, SlipTest,
    ::testing::Values(
        Slip{"ClosingLineDeleted", [](Lines& l) { l.resize(29); }, nullptr, Kind::kLastLine, 29},
        Slip{"CharacterOnTheLastLine", [](Lines& l) { l.back() = "■キャラクター山田はな"; },
             nullptr, Kind::kLastLine, 31},
        Slip{"NoSeparatorAfterTheLastVote",
             [](Lines& l) { Line(l, 6).erase(Line(l, 6).size() - 2); }, nullptr,
             Kind::kTrailingVote, 6},
        Slip{"FullWidthCommas", [](Lines& l) { ReplaceAll(Line(l, 6), ", ", "，"); }, nullptr,
             Kind::kVoteLineForm, 6},
        Slip{"IdeographicCommas", [](Lines& l) { ReplaceAll(Line(l, 11), ", ", "、"); }, nullptr,
             Kind::kVoteLineForm, 11},
        Slip{"CommasWithoutSpace", [](Lines& l) { ReplaceAll(Line(l, 18), ", ", ","); }, nullptr,
             Kind::kVoteLineForm, 18},
        Slip{"SpacesOnly", [](Lines& l) { ReplaceAll(Line(l, 25), ", ", " "); }, nullptr,
             Kind::kVoteLineForm, 25},
        // Read as one vote of an unlisted key, "1072800000-12，1072915200-2".
        Slip{"FullWidthCommaAfterAnUnlistedKey",
             [](Lines& l) { ReplaceAll(Line(l, 20), "1072800000-12, ", "1072800000-12，"); },
             nullptr, Kind::kVoteLineForm, 20},
        Slip{"TwoSpacesAfterAComma",
             [](Lines& l) { ReplaceAll(Line(l, 7), ", 1073001600-10", ",  1073001600-10"); },
             nullptr, Kind::kKeyForm, 7},
        Slip{"FullWidthDigitsInAKey",
             [](Lines& l) { ReplaceAll(Line(l, 12), "1072915200-31", "１０７２９１５２００-31"); },
             nullptr, Kind::kKeyForm, 12},
        Slip{"NoteHoldingTheMarker", [](Lines& l) { Line(l, 4) = "※キャラクター名は敬称略です"; },
             nullptr, Kind::kCharacterName, 4},
        Slip{"NoteHoldingTheMarkerIsAColumnOfZeros",
             [](Lines& l) { Line(l, 4) = "※キャラクター名は敬称略です"; }, nullptr, Kind::kNoVotes,
             4},
        Slip{"TemplateWithBrackets", [](Lines& l) { Line(l, 10) = "■【キャラクター】秋月かえで"; },
             nullptr, Kind::kCharacterName, 10},
        Slip{"EmptyName", [](Lines& l) { Line(l, 17) = "■キャラクター"; }, nullptr,
             Kind::kCharacterName, 17},
        Slip{"CharacterWithAnEmptyList",
             [](Lines& l) {
               Line(l, 16) = "■キャラクター山田はな";
               l.insert(l.begin() + 16, ", ");
             },
             nullptr, Kind::kNoVotes, 16},
        Slip{"ListCountedFromOne", [](Lines& l) { CountFromOne(l, 11, 15); }, nullptr,
             Kind::kOffByOne, 10},
        Slip{"ListCountedFromOneNamesTheVote", [](Lines& l) { CountFromOne(l, 6, 6); }, nullptr,
             Kind::kOffByOne, 6},
        Slip{"VotesForAnotherCharacter",
             [](Lines& l) { ReplaceAll(Line(l, 5), "春野さくら", "桜井みく"); }, nullptr,
             Kind::kNameMissing, 6},
        Slip{"LogSavedAsUtf8", [](Lines&) {},
             [](MemoryTextFiles& files) {
               const std::u16string path = u"logs/1073001600.dat";
               files.Put(path, ToUtf8(DecodeCp932(*files.Get(path))));
             },
             Kind::kLogEncoding, 3}));

// The note of a line in another separator names it, and each unread vote counts once.
TEST(VoteLineFormTest, NamesTheSeparatorFound) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1072915200-1，1072915200-2，", "「，」（全角のカンマ）"},
      {"1072915200-1、1072915200-2、", "「、」（読点）"},
      {"1072915200-1,1072915200-2,", "「,」（後に空白なし）"},
      {"1072915200-1 1072915200-2", "空白"},
      {"1072915200-1 / 1072915200-2", "「 / 」"},
  };
  for (const auto& [line, separator] : cases) {
    MemoryTextFiles files;
    files.Put(u"c.txt", testing::File({"logs", "t", "1072915200", "■キャラクター春野",
                                       "1072915200-0, ", line, "以上"}));
    files.Put(u"logs/1072915200.dat", testing::File({testing::Post(1, 0, 0), testing::Post(2, 0, 0),
                                                     testing::Post(3, 0, 0)}));
    RecordingWindow window;
    RunOptions options;
    options.keepVotes = true;
    const RunResult run = kelvora::Run(u"c.txt", u"t.txt", window, files, options);
    ASSERT_EQ(run.outcome, RunOutcome::kFinished) << line;
    const std::vector<Finding> findings = CheckRun(run, files).result.findings;
    ASSERT_EQ(findings.size(), 1u) << line << "\n" << Listed(findings);
    EXPECT_EQ(findings[0].kind, Kind::kVoteLineForm);
    EXPECT_EQ(findings[0].line, 6);
    EXPECT_EQ(findings[0].character, u"春野");
    EXPECT_NE(Utf8(findings[0].note).find("2 票は" + separator + "で区切られている"),
              std::string::npos)
        << Utf8(findings[0].note);
    EXPECT_EQ(VotesToCheck(findings), 2);
  }
}

// A control file that changed between the run and its check is not read for the check: what it
// says now is not what the run read.
TEST(ChangedControlFileTest, GivesNoFindingOfItsLines) {
  Lines lines = SampleLines();
  lines.resize(29);  // 最終行の票 on line 29
  MemoryTextFiles files = SampleFiles(lines);
  RecordingWindow window;
  RunOptions options;
  options.keepVotes = true;
  const RunResult run = kelvora::Run(u"graphbase.txt", u"goutput.txt", window, files, options);
  ASSERT_EQ(run.outcome, RunOutcome::kFinished);
  ASSERT_EQ(CountOf(CheckRun(run, files).result.findings, Kind::kLastLine), 1u);
  Lines inserted = SampleLines();
  inserted.insert(inserted.begin() + 3, "■キャラクター山田はな");
  // Cut after the second character, or with a character the run did not read.
  for (const Lines& changed : {Lines(lines.begin(), lines.begin() + 12), inserted}) {
    files.Put(u"graphbase.txt", testing::File(changed));
    const PollCheck check = CheckRun(run, files);
    EXPECT_FALSE(check.control.read);
    EXPECT_EQ(CountOf(check.result.findings, Kind::kLastLine), 0u);
  }
}

// What a clean poll gives: none of the kinds of a hand-made list's slips, with its names as
// written, cut at "@", or given by aliases.
TEST(CleanSampleTest, GivesNoneOfTheKindsOfSlips) {
  const std::vector<std::pair<const char*, std::function<void(Lines&)>>> cases = {
      {"AsBundled", [](Lines&) {}},
      {"NameWithItsWork",
       [](Lines& l) { ReplaceAll(Line(l, 5), "春野さくら", "春野さくら@学園"); }},
      {"Aliases",
       [](Lines& l) {
         ReplaceAll(Line(l, 5), "春野さくら", "桜井みく");
         Line(l, 9) = "別名：さくら、春野さくら";
       }},
  };
  for (const auto& [name, edit] : cases) {
    Lines lines = SampleLines();
    edit(lines);
    MemoryTextFiles files = SampleFiles(lines);
    RecordingWindow window;
    RunOptions options;
    options.keepVotes = true;
    const RunResult run = kelvora::Run(u"graphbase.txt", u"goutput.txt", window, files, options);
    ASSERT_EQ(run.outcome, RunOutcome::kFinished) << name;
    const PollCheck check = CheckRun(run, files);
    for (const Finding& f : check.result.findings) {
      EXPECT_FALSE(IsNewKind(f.kind)) << name << ": " << Listed({f});
    }
    EXPECT_EQ(VotesToCheck(check.result.findings), 19) << name;
  }
}

// A control file saved as UTF-8, with a byte-order mark or without, stops the run with how to
// save it as Shift_JIS; the old table stays and nothing is checked.
TEST(Utf8ControlFileTest, StopsWithTheWayToSaveItAndKeepsTheOldTable) {
  const std::string control =
      ToUtf8(DecodeCp932(testing::File(SampleLines())));  // the sample, as UTF-8
  for (const std::string& bytes : {control, "\xEF\xBB\xBF" + control}) {
    MemoryTextFiles files = SampleFiles({});
    files.Put(u"graphbase.txt", bytes);
    files.Put(u"goutput.txt", "OLD");
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err, false, u"", files};
    EXPECT_EQ(RunCli({"--yes", "--report", "-"}, context), kExitStopped);
    EXPECT_EQ(err.str(),
              "Input file が UTF-8 で保存されています。Shift_JIS で保存し直してください\n"
              "ファイル: graphbase.txt\n"
              "保存のしかた: メモ帳なら「名前を付けて保存」で「エンコード」を ANSI にします\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(files.Get(u"goutput.txt"), "OLD");
  }
}

// A UTF-8 file with nothing but ASCII is also CP932, and one line of CP932 kanji makes a file
// CP932 however UTF-8-like the rest is.
TEST(Utf8ControlFileTest, AsciiOrACp932CharacterLineIsRead) {
  MemoryTextFiles files;
  files.Put(u"c.txt", testing::File({"logs", "title", "1", "■キャラクター春野", "1-0, ", "end"}));
  files.Put(u"logs/1.dat", testing::File({testing::Post(1, 0, 0)}));
  RecordingWindow window;
  EXPECT_EQ(kelvora::Run(u"c.txt", u"t.txt", window, files).outcome, RunOutcome::kFinished);

  files.Put(u"c.txt", "logs\r\n" + std::string("\xE3\x81\x82\r\n") + "1\r\n" +
                          testing::Sjis("■キャラクター春野") + "\r\n1-0, \r\nend\r\n");
  EXPECT_EQ(kelvora::Run(u"c.txt", u"t.txt", window, files).outcome, RunOutcome::kFinished);
}

// The command line prints the window's fourth line after every finished run, checked or not.
TEST(CheckStatusLineTest, TheCommandLineSaysWhatTheWindowSays) {
  Lines lines = SampleLines();
  // The closing line deleted: the last line's 6 votes are not read, among them 2 of the
  // sample's 19 that need a look.
  lines.resize(29);
  MemoryTextFiles files = SampleFiles(lines);
  std::istringstream in;
  std::ostringstream out, err;
  CliContext context{in, out, err, false, u"", files};
  EXPECT_EQ(RunCli({"--yes"}, context), kExitFinished);
  EXPECT_EQ(err.str(), "確認が必要な票: 23 票 (表示 → 検票)\n");
}

}  // namespace
}  // namespace kelvora::check
