// Every text Kelvora can stop with, ask or refuse with must be explained in the Japanese guide,
// which tells poll staff what each one means and what to do: a message missing there leaves
// them stuck. The guide lists each one as the first cell of a table row, "| text |", with "…"
// for the parts that differ from run to run (a name, an hour, an option's value).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/table_messages.h"
#include "cli/cli.h"
#include "platform/utf8.h"
#include "run/messages.h"
#include "support/memory_text_files.h"
#include "support/poll.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Post;

std::string Guide() {
  std::ifstream file(KELVORA_GUIDE_PATH, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The line of a text at `index` (0: the first, which names the fault; the lines after it name
// the file, the line and the text).
std::string LineOf(const std::string& text, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index && start != std::string::npos; ++i) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= text.size()) return {};
  return text.substr(start, text.find('\n', start) - start);
}

// The line with `varying` (the part that changes from run to run) written as "…"; several
// such parts are separated by "\n" and replaced in turn.
std::string AsInGuide(std::string line, const std::string& varying) {
  std::size_t from = 0;
  for (std::size_t part = 0; part < varying.size();) {
    const std::size_t end = std::min(varying.find('\n', part), varying.size());
    const std::string text = varying.substr(part, end - part);
    const std::size_t at = line.find(text, from);
    if (!text.empty() && at != std::string::npos) {
      line.replace(at, text.size(), "…");
      from = at + std::string("…").size();
    }
    part = end + 1;
  }
  return line;
}

void ExpectListed(const std::string& guide, const std::string& name, const std::string& text) {
  ASSERT_FALSE(text.empty()) << name << ": no such line";
  EXPECT_TRUE(guide.find("| " + text + " |") != std::string::npos)
      << name << ": the guide's tables of messages lack \"" << text << "\"";
}

struct Message {
  const char* name;
  std::u16string text;
  std::string varying = {};  // written as "…" in the guide
};

TEST(GuideMessagesTest, ExplainsEveryMessage) {
  constexpr std::u16string_view path = u"graphbase.txt";
  constexpr std::u16string_view table = u"goutput.txt";
  // The guide writes a character's name in a message as "…".
  constexpr std::u16string_view name = u"…";
  const FileResult readInRun =
      FileResult::Failed(FileResult::Problem::kReadInThisRun, std::u16string(path));
  const FileResult nul = FileResult::Failed(FileResult::Problem::kNulInName);
  const Message messages[] = {
      {"InputMissing", std::u16string(messages::kInputMissing)},
      {"AskOverwrite", std::u16string(messages::kAskOverwrite)},
      {"SameFile", messages::SameFile(path)},
      {"CannotOpenInput", messages::CannotOpenInput(path)},
      {"CannotReadInput", messages::CannotReadInput(path)},
      {"CannotCreateOutput", messages::CannotCreateOutput(path)},
      {"CannotWriteOutput", messages::CannotWriteOutput(path)},
      {"OutputReadInThisRun", messages::CannotWriteOutput(table, readInRun)},
      {"Utf8Control", messages::Utf8Control(path)},
      {"TooFewLines", messages::TooFewLines(path, 3)},
      {"TooManyKeys", messages::TooManyKeys(path, 32768)},
      {"VoteBeforeCharacter", messages::VoteBeforeCharacter(path, 4, u"1-0, ")},
      {"TabInName", messages::TabInName(path, 4, u"■キャラクター春\t野")},
      {"TooManyCharacters", messages::TooManyCharacters(path, 4, u"■キャラクター春野")},
      {"TooManyVotes", messages::TooManyVotes(path, 5, name)},
      {"VoteWithoutHyphen", messages::VoteWithoutHyphen(path, 5, name, u"10")},
      {"BadPostIndex", messages::BadPostIndex(path, 5, name, u"1-x")},
      {"OutOfMemory", messages::OutOfMemory(path)},
      {"OutOfMemoryInAWindow", std::u16string(messages::kOutOfMemory)},
      {"UnexpectedFailure", std::u16string(messages::kUnexpectedFailure)},
      {"LogMissing", messages::LogFailed(LogError::kMissing, u"logs\\1.dat", u"1")},
      {"LogCannotOpen", messages::LogFailed(LogError::kCannotOpen, u"logs\\1.dat", u"1")},
      {"LogReadFailed", messages::LogFailed(LogError::kReadFailed, u"logs\\1.dat", u"1")},
      {"LogTooManyLines", messages::LogFailed(LogError::kTooManyLines, u"logs\\1.dat", u"1")},
      {"LogNulInName", messages::LogFailed(LogError::kMissing, u"logs\\1", u"1\0", nul)},
      {"CannotOpenTable", messages::CannotOpenTable(table)},
      {"CannotReadTable", messages::CannotReadTable(table)},
      {"BadTableHeader", messages::BadTableHeader(table, u"名前\t春野")},
      {"BadTableHour", messages::BadTableHour(table, 5, u"4:00\t3", 3), "3"},
      {"BadTableCells", messages::BadTableCells(table, 5, u"3:00\t3", 1, 2)},
      {"BadTableCount", messages::BadTableCount(table, 5, u"3:00\tx", u"春野", u"x")},
      {"TableTooShort", messages::TableTooShort(table, 3)},
      {"TableTooLong", messages::TableTooLong(table, 26, u"24:00\t3")},
      {"CannotWriteChart", messages::CannotWriteChart(u"chart.png")},
      {"CannotWriteRanking", messages::CannotWriteRanking(u"ranking.txt")},
      {"AskReplaceChart", messages::AskReplaceChart(u"chart.png")},
      {"AskReplaceRanking", messages::AskReplaceRanking(u"ranking.txt")},
      {"NoPngInThisBuild", messages::NoPngInThisBuild(u"chart.png")},
  };
  const std::string guide = Guide();
  ASSERT_FALSE(guide.empty()) << "cannot read " << KELVORA_GUIDE_PATH;
  for (const Message& message : messages) {
    ExpectListed(guide, message.name, AsInGuide(LineOf(ToUtf8(message.text), 0), message.varying));
  }
}

// The reasons Kelvora gives itself on a "理由:" line; the system's own reasons ("Is a
// directory") are explained together in the guide.
TEST(GuideMessagesTest, ExplainsEveryReason) {
  using Problem = FileResult::Problem;
  const std::string guide = Guide();
  for (Problem problem :
       {Problem::kFifo, Problem::kDevice, Problem::kSocket, Problem::kNulInName}) {
    const std::string reason =
        LineOf(ToUtf8(messages::CannotOpenInput(u"graphbase.txt", FileResult::Failed(problem))), 2);
    ASSERT_EQ(reason.rfind("理由: ", 0), 0u) << reason;
    ExpectListed(guide, "reason " + reason, reason.substr(std::string("理由: ").size()));
  }
  const std::string read =
      LineOf(ToUtf8(messages::CannotWriteChart(
                 u"c.svg", FileResult::Failed(Problem::kReadInThisRun, u"logs\\1.dat"))),
             2);
  ExpectListed(guide, "reason " + read, read.substr(std::string("理由: ").size()));
}

// What kelvora-cli says itself: usage errors, a declined replacement, and the check's files.
TEST(GuideMessagesTest, ExplainsEveryCommandLineMessage) {
  struct Case {
    std::vector<std::string> args;
    std::size_t line;     // the line of stderr that is explained
    std::string varying;  // written as "…" in the guide
  };
  const Case cases[] = {
      {{"--nope"}, 0, "--nope"},
      {{"a.txt", "b.txt", "c.txt"}, 0, "c.txt"},
      {{"--from-table", "t.txt", "--ranking", "-", "a.txt"}, 0, "a.txt"},
      {{"--chart", "c.jpg"}, 0, "c.jpg"},
      {{"--chart", "c.svg", "--chart-top", "0"}, 0, "0"},
      {{"--chart-top", "3"}, 0, ""},
      {{"--from-table", "t.txt"}, 0, ""},
      {{"--chart"}, 0, "--chart"},
      {{"--poll-date", "1/1"}, 0, "1/1"},
      {{"--report", "-", "--votes", "-"}, 0, ""},
      {{"--report", "x.tsv", "--votes", "x.tsv"}, 0, "x.tsv"},
      {{"--report", "x.txt", "--ranking", "x.txt"}, 0, "--ranking\n--report\nx.txt"},
      {{"--ranking", "/poll/t.txt", "/poll/graphbase.txt", "/poll/t.txt"}, 0, "/poll/t.txt"},
      {{"--chart", "/poll/r.svg", "--ranking", "/poll/r.svg"}, 0, "/poll/r.svg"},
      {{"--report", "locked.tsv"}, 0, ""},
      {{"--votes", "locked.tsv"}, 0, ""},
      {{"--report", "/poll/graphbase.txt"}, 0, ""},
      {{"--votes", "/poll/goutput.txt"}, 0, ""},
      {{"/poll/graphbase.txt", "/poll/old.txt"}, 1, ""},  // the line after the question
  };
  const std::string guide = Guide();
  for (const Case& c : cases) {
    MemoryTextFiles files;
    files.Put(u"/poll/graphbase.txt",
              File({"/poll/logs", "第1回", "1", "■キャラクター春野", "1-0, ", ""}));
    files.Put(u"/poll/logs/1.dat", File({Post(1, 0, 0)}));
    files.Put(u"/poll/old.txt", "OLD");
    files.FailCreate(u"locked.tsv");
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err, false, u"/poll", files};
    RunCli(c.args, context);
    ExpectListed(guide, c.args.front(), AsInGuide(LineOf(err.str(), c.line), c.varying));
  }
}

}  // namespace
}  // namespace kelvora
