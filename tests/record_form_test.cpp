// The run keeps each vote in a compact form (a log and a post index, cut from the bytes) and
// tallies without CChara; CRes and CChara hold the records the plain way. On random polls both
// must give the same outcome, the same table and the same result for every vote, on one thread
// or several, keeping the votes or not.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>

#include "chara/cchara.h"
#include "logs/cres.h"
#include "platform/decimal_text.h"
#include "platform/native_text_files.h"
#include "poll_generator.h"
#include "run/control_lines.h"
#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using testing::RecordingWindow;
using testing::Sjis;
using testing::TempDir;

constexpr std::u16string_view kInput = u"/p/graphbase.txt";
constexpr std::u16string_view kOutput = u"/p/goutput.txt";

struct RecordVote {
  VoteFate fate;
  std::int32_t time;
};
struct RecordOutcome {
  bool finished = false;
  std::string table;                           // CP932, as the run writes it
  std::vector<std::vector<RecordVote>> votes;  // per character
};

// The run done the plain way: a CChara per character line with its votes added one by one, a
// CRes per key timing decoded lines, each character's votes read back until the empty one.
RecordOutcome RecordRun(const std::vector<std::u16string>& control, MemoryTextFiles& files) {
  RecordOutcome outcome;
  if (control.size() < 4) return outcome;
  std::u16string folder = control[0];
  std::replace(folder.begin(), folder.end(), u'/', u'\\');
  const std::vector<std::u16string> keys = SplitKeys(control[2]);
  std::vector<CChara> charas;
  for (std::size_t i = 3; i + 1 < control.size(); ++i) {
    const std::u16string& line = control[i];
    if (IsCharacterLine(line)) {
      CChara& chara = charas.emplace_back();
      chara.Init();
      chara.Name = CharacterName(line);
    } else if (IsVoteLine(line)) {
      if (charas.empty()) return outcome;  // a vote line before any character stops
      ForEachVote(std::u16string_view(line), [&](std::u16string_view vote) {
        charas.back().AddVote(vote);
        return true;
      });
    }
  }
  std::vector<CRes> logs(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    logs[i].SetFileName(folder, keys[i]);
    if (logs[i].ReadDatFile(files, LineScan::kDecoded) != LogError::kNone) return outcome;
    logs[i].Transfar();
  }
  for (CChara& chara : charas) {
    std::vector<RecordVote>& votes = outcome.votes.emplace_back();
    const std::int64_t count = FromDecimal(chara.VoteNum);
    bool ended = false;
    for (std::int16_t v = 0; v < count; ++v) {
      const std::u16string_view vote = chara.ReadVote(v);
      if (ended) {
        votes.push_back({VoteFate::kNeverRead, -2});
        continue;
      }
      if (vote.empty()) {
        votes.push_back({VoteFate::kListEnd, -2});
        ended = true;
        continue;
      }
      const std::optional<VoteParts> parts = SplitVote(vote);
      if (!parts) return outcome;  // a vote without "-" stops
      const CRes* log = nullptr;
      for (const CRes& candidate : logs) {
        if (candidate.DatKey == parts->key) {
          log = &candidate;
          break;
        }
      }
      if (log == nullptr) {
        votes.push_back({VoteFate::kUnlistedKey, -2});
        continue;
      }
      const std::optional<std::int16_t> index = ParsePostIndex(parts->index);
      if (!index) return outcome;  // so does a bad post index
      const std::int32_t time = log->ReadTime(*index);
      chara.AddTime(time);
      votes.push_back({time == -1   ? VoteFate::kNoTime
                       : time == -2 ? VoteFate::kPastEnd
                                    : VoteFate::kTimed,
                       time});
    }
    chara.Translate1();
  }
  std::u16string table = u"Charactor";
  for (const CChara& chara : charas) table += u"\t" + chara.Name;
  table += u"\r\n";
  for (std::int16_t h = 0; h < 24; ++h) {
    table += ToDecimal(h) + u":00";
    for (const CChara& chara : charas) table += u"\t" + ToDecimal(chara.ReadTV(h));
    table += u"\r\n";
  }
  outcome.finished = true;
  outcome.table = EncodeCp932(table);
  return outcome;
}

// Random polls with every kind of line and vote the run meets: equal, empty, long and
// non-ASCII keys, unlisted keys, empty votes, indexes past the end or with blanks, deleted
// posts, clock-like text outside the third field, long first fields, and now and then a fault.
class PollMaker {
 public:
  explicit PollMaker(unsigned seed) : random_(seed) {}

  std::vector<std::u16string> Control(MemoryTextFiles& files) {
    const std::vector<std::string> pool = {"100", "200", "スレ1",    "12345678901234567890x",
                                           "",    "100", "abcdefgh", "abcdefgi"};
    std::vector<std::string> keys;
    const int keyCount = 1 + Below(5);
    for (int i = 0; i < keyCount; ++i) keys.push_back(pool[Below(pool.size())]);
    std::string keyLine;
    for (std::size_t i = 0; i < keys.size(); ++i) keyLine += (i ? " " : "") + keys[i];
    for (const std::string& key : keys) files.Put(testing::U("/p/logs/" + key + ".dat"), Log());

    std::vector<std::string> lines = {Below(2) ? "/p/logs" : "\\p\\logs\\", "題", keyLine};
    if (Below(40) == 0) lines.push_back("100-1, ");  // a vote line before any character
    const int characters = Below(7);
    for (int c = 0; c < characters; ++c) {
      lines.push_back("■キャラクター" + std::string(Below(2) ? "春野" : "c") + std::to_string(c) +
                      (Below(2) ? "　票" : ""));
      const int voteLines = Below(4);
      for (int l = 0; l < voteLines; ++l) lines.push_back(VoteLine(keys));
      if (Below(4) == 0) lines.push_back("雑談 12:00:00");
    }
    lines.push_back(Below(2) ? "" : "1-0, 100-0, ");  // the last line, never read
    files.Put(kInput, testing::File(lines));
    std::vector<std::u16string> decoded;
    for (const std::string& line : lines) decoded.push_back(testing::U(line));
    return decoded;
  }

 private:
  int Below(std::size_t n) { return static_cast<int>(random_() % n); }

  std::string Log() {
    std::string text;
    const int lines = Below(30);
    const std::string longName(70, 'n');
    for (int i = 0; i < lines; ++i) {
      const int h = Below(25), m = Below(60), s = Below(60);
      switch (Below(9)) {
        case 0:
          text += testing::DeletedPost();
          break;
        case 1:
          text += "名無し<>sage<>2004/01/01 " + std::to_string(h) + ":0" + std::to_string(m % 10) +
                  "<>本文 削除 12:00:00<>";
          break;
        case 2:
          text += "12:00:00 削除<>x<>2004/01/01(木) " + std::to_string(h) + ":" +
                  std::to_string(m) + ":" + std::to_string(s) + ".5 ID:x<>b<>";
          break;
        case 3:
          text += longName + "<>sage<>d " + std::to_string(h) + ":30:00<>body<>";
          break;
        case 4:
          text += "a<>b<>nothing here<>";
          break;
        case 5:
          text += "a<>b<>削除されました 01:02:03<>";
          break;
        case 6:
          text += "a<>b<>d  7:8:9 x";
          break;
        default:
          text += testing::Post(h, m, s);
          break;
      }
      text += Below(3) ? "\r\n" : "\n";
    }
    return Sjis(text);
  }

  std::string VoteLine(const std::vector<std::string>& keys) {
    std::string line;
    const int votes = 1 + Below(8);
    for (int v = 0; v < votes; ++v) {
      const int kind = Below(20);
      if (kind == 0) {
        line += "";  // an empty vote: ends the list
      } else if (kind == 1) {
        line += "999-" + std::to_string(Below(5));  // no such key
      } else if (kind == 2 && Below(10) == 0) {
        line += "nohyphen";
      } else if (kind == 3 && Below(10) == 0) {
        line += keys[Below(keys.size())] + "-x";
      } else if (kind == 4) {
        line += keys[Below(keys.size())] + "- 0" + std::to_string(Below(9)) + "\t";
      } else {
        line += keys[Below(keys.size())] + "-" + std::to_string(Below(35));
      }
      line += ", ";
    }
    if (Below(5) == 0) line += "tail-1";  // no ", " after it: dropped
    return line;
  }

  std::mt19937 random_;
};

TEST(RecordForm, RandomPollsGiveTheSameTablesAndVotes) {
  int finished = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    MemoryTextFiles files;
    PollMaker maker(seed);
    const std::vector<std::u16string> control = maker.Control(files);
    const RecordOutcome expected = RecordRun(control, files);
    finished += expected.finished;
    for (int threads : {1, 4}) {
      for (bool keepVotes : {false, true}) {
        MemoryTextFiles copy = files;
        RecordingWindow window;
        RunOptions options;
        options.threads = threads;
        options.keepVotes = keepVotes;
        const RunResult result = kelvora::Run(kInput, kOutput, window, copy, options);
        SCOPED_TRACE("seed " + std::to_string(seed) + " threads " + std::to_string(threads) +
                     (keepVotes ? " keeping votes" : ""));
        ASSERT_EQ(result.outcome == RunOutcome::kFinished, expected.finished)
            << (window.messages.empty() ? "" : testing::Utf8(window.messages[0]));
        if (!expected.finished) continue;
        EXPECT_EQ(copy.Get(kOutput), expected.table);
        ASSERT_EQ(result.characters.size(), expected.votes.size());
        for (std::size_t c = 0; c < expected.votes.size(); ++c) {
          const CharacterResult& chara = result.characters[c];
          if (!keepVotes) {
            EXPECT_TRUE(chara.votes.empty());
            continue;
          }
          ASSERT_EQ(chara.votes.size(), expected.votes[c].size()) << c;
          ASSERT_EQ(chara.voteTexts.size(), expected.votes[c].size()) << c;
          for (std::size_t v = 0; v < chara.votes.size(); ++v) {
            EXPECT_EQ(chara.votes[v].fate, expected.votes[c][v].fate) << c << " " << v;
            EXPECT_EQ(chara.votes[v].time, expected.votes[c][v].time) << c << " " << v;
          }
        }
      }
    }
  }
  EXPECT_GT(finished, 200);  // most polls run to the end, so the tables are compared
}

TEST(RecordForm, OneThreadAndEveryCpuWriteTheSameTable) {
  // Large enough that the logs and the tallies are shared out among threads.
  TempDir dir;
  bench::WritePoll(dir.path(), 24, 400, 120, 600);
  NativeTextFiles files;
  const std::u16string input = FromUtf8(dir / "graphbase.txt");
  const std::u16string output = FromUtf8(dir / "goutput.txt");
  std::string tables[3];
  const int threads[] = {1, 2, 0};
  for (int t = 0; t < 3; ++t) {
    std::filesystem::remove(dir / "goutput.txt");
    RecordingWindow window;
    RunOptions options;
    options.threads = threads[t];
    ASSERT_EQ(kelvora::Run(input, output, window, files, options).outcome, RunOutcome::kFinished);
    tables[t] = dir.Read("goutput.txt");
  }
  EXPECT_EQ(tables[0], tables[1]);
  EXPECT_EQ(tables[0], tables[2]);
  EXPECT_EQ(std::count(tables[0].begin(), tables[0].end(), '\n'), 25);
}

}  // namespace
}  // namespace kelvora
