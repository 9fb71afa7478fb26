// Inputs that are large or hostile: none may crash or hang; each gives the defined answer or
// stops with a clear message, keeping the old table.

#include <gtest/gtest.h>

#include <functional>

#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora {
namespace {

using testing::File;
using testing::Post;
using testing::RecordingWindow;
using testing::Sjis;
using testing::Utf8;
using namespace std::string_literals;

// The inputs are made when the case runs: some are large, and every test process would build them
// when the cases are registered otherwise.
struct HostileCase {
  const char* name;
  std::function<std::string()> control;
  std::function<std::string()> log;
  RunOutcome outcome;
  std::string expected;  // a message's first line, or the table's first two rows
};
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, GivesTheDefinedAnswer) {
  MemoryTextFiles files;
  files.Put(u"/p/graphbase.txt", GetParam().control());
  files.Put(u"/p/logs/1.dat", GetParam().log());
  files.Put(u"/p/goutput.txt", "OLD");
  RecordingWindow window;
  ASSERT_EQ(kelvora::Run(u"/p/graphbase.txt", u"/p/goutput.txt", window, files).outcome,
            GetParam().outcome);
  const std::string table = files.Get(u"/p/goutput.txt").value();
  if (GetParam().outcome == RunOutcome::kFinished) {
    std::size_t secondRow = table.find("\r\n", table.find("\r\n") + 2);
    EXPECT_EQ(table.substr(0, secondRow), GetParam().expected);
  } else {
    ASSERT_EQ(window.messages.size(), 1u);
    const std::string message = Utf8(window.messages[0]);
    EXPECT_EQ(message.substr(0, message.find('\n')), GetParam().expected);
    EXPECT_EQ(table, "OLD");
  }
}

std::string Control(const std::string& votes) {
  return File({"/p/logs", "t", "1", "■キャラクターA", votes, ""});
}

std::string ManyLines(int n, const std::string& line) {
  std::string text;
  for (int i = 0; i < n; ++i) text += line + "\r\n";
  return text;
}

#define MAKE(...) [] { return std::string(__VA_ARGS__); }

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInputTest,
    ::testing::Values(
        HostileCase{"HundredMegabyteLineWithoutBreak", MAKE(Control("1-0, 1-1, ")),
                    MAKE(100 << 20, 'x'), RunOutcome::kFinished, "Charactor\tA\r\n0:00\t2"},
        // Lines longer than any post are timed piece by piece from their third field: read at
        // 5:00, the post counts from 5:00 on; a third field of more than 1 MiB has no time.
        HostileCase{"ThreeMebibyteFirstFields", MAKE(Control("1-0, ")),
                    MAKE(std::string(2 << 20, 'n') + "<>" + std::string(1 << 20, 'm') +
                         "<>d 5:00:00<>" + std::string(1 << 20, 'b') + "\r\n"),
                    RunOutcome::kFinished, "Charactor\tA\r\n0:00\t0"},
        HostileCase{"TwoMebibyteThirdField", MAKE(Control("1-0, ")),
                    MAKE("a<>b<>d 5:00:00 " + std::string(2 << 20, 'f') + "<>\r\n"),
                    RunOutcome::kFinished, "Charactor\tA\r\n0:00\t1"},
        HostileCase{"LogOfFortyThousandLines", MAKE(Control("1-0, ")),
                    MAKE(ManyLines(40000, Sjis(Post(1, 2, 3)))), RunOutcome::kStopped,
                    "スレッドログの行が多すぎます (32767 行まで)"},
        HostileCase{"ControlOfFortyThousandCharacters",
                    MAKE(File({"/p/logs", "t", "1"}) + ManyLines(40000, Sjis("■キャラクターA")) +
                         "end\r\n"),
                    MAKE(""), RunOutcome::kStopped, "キャラクターが多すぎます (32767 人まで)"},
        HostileCase{"FourHundredDigitClock", MAKE(Control("1-0, ")),
                    MAKE("a<>b<>d " + std::string(400, '9') + ":00:00<>\r\n"),
                    RunOutcome::kFinished, "Charactor\tA\r\n0:00\t1"},
        HostileCase{"ExponentInClock", MAKE(Control("1-0, ")), MAKE("a<>b<>d 1e9:30:00<>\r\n"),
                    RunOutcome::kFinished, "Charactor\tA\r\n0:00\t0"},
        HostileCase{"NulBytes",
                    MAKE(File({"/p/logs", "t", "1"}) + Sjis("■キャラクターA") + "\0B"s +
                         "\r\n1-0, \r\n\r\n"),
                    MAKE("a\0<>b<>d 0:00:30\0<>\r\n"s), RunOutcome::kFinished,
                    "Charactor\tA\0B\r\n0:00\t1"s},
        HostileCase{"Utf8ControlFile", MAKE("/p/logs\r\nt\r\n1\r\n■キャラクターA\r\n1-0, \r\n\r\n"),
                    MAKE(""), RunOutcome::kStopped,
                    "Input file が UTF-8 で保存されています。Shift_JIS で保存し直してください"},
        HostileCase{"LoneLeadByteAtEndOfEveryFile", MAKE(Control("1-0, ") + "\x82"),
                    MAKE(Sjis(Post(0, 0, 30)) + "\r\n\x82"), RunOutcome::kFinished,
                    "Charactor\tA\r\n0:00\t1"},
        HostileCase{"IndexOfManyDigits", MAKE(Control("1-" + std::string(400, '0') + "7, ")),
                    MAKE(""), RunOutcome::kFinished, "Charactor\tA\r\n0:00\t1"},
        HostileCase{"IndexBeyondSixteenBits", MAKE(Control("1-" + std::string(400, '9') + ", ")),
                    MAKE(""), RunOutcome::kStopped,
                    "投票のレス番号が正しくありません (0 から 32767 の数字)"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef MAKE

}  // namespace
}  // namespace kelvora
