#include "run/control_batches.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/cp932.h"
#include "run/control_lines.h"
#include "run/key_index.h"
#include "support/memory_text_files.h"

namespace kelvora {
namespace {

struct Reading {
  Phase<std::vector<CharacterVotes>> characters;
  std::optional<std::u16string> headerStop;
};

// Reads a control file line by line on one thread, or in batches with `helpers` threads
// classifying them beside the reader (none: the reader classifies every batch itself).
// `alone`: the bytes read line by line before the batches.
Reading Read(const std::string& bytes, int helpers, bool batched, std::size_t failReadAfter = 0,
             std::size_t alone = 0) {
  MemoryTextFiles files;
  files.Put(u"g.txt", bytes);
  if (failReadAfter > 0) files.FailReadAfter(u"g.txt", failReadAfter);
  FileResult why;
  std::unique_ptr<TextReader> control = files.OpenTextFile(u"g.txt", why);
  Reading reading;
  Phase<ControlHeader> header = ReadHeader(*control, u"g.txt");
  reading.headerStop = header.stop;
  if (header.stop) return reading;
  const KeyIndex keys(header.value.keys);
  ControlBatches batches(keys, alone);
  std::vector<std::thread> threads;
  for (int h = 0; h < helpers; ++h) threads.emplace_back([&] { batches.HelpUntilRead(); });
  reading.characters = ReadCharacters(*control, u"g.txt", keys, false, batched ? &batches : nullptr,
                                      header.value.encoding);
  for (std::thread& thread : threads) thread.join();
  return reading;
}

void ExpectSame(const Reading& a, const Reading& b, const std::string& what) {
  ASSERT_EQ(a.headerStop, b.headerStop) << what;
  EXPECT_EQ(a.characters.stop, b.characters.stop) << what;
  const auto& x = a.characters.value;
  const auto& y = b.characters.value;
  ASSERT_EQ(x.size(), y.size()) << what;
  for (std::size_t c = 0; c < x.size(); ++c) {
    EXPECT_EQ(x[c].name, y[c].name) << what << " " << c;
    EXPECT_EQ(x[c].line, y[c].line) << what << " " << c;
    EXPECT_EQ(x[c].count, y[c].count) << what << " " << c;
    EXPECT_EQ(x[c].listEnded, y[c].listEnded) << what << " " << c;
    EXPECT_EQ(x[c].fault, y[c].fault) << what << " " << c;
    ASSERT_EQ(x[c].timed.size(), y[c].timed.size()) << what << " " << c;
    for (std::size_t v = 0; v < x[c].timed.size(); ++v) {
      ASSERT_EQ(x[c].timed[v].log, y[c].timed[v].log) << what << " " << c << " " << v;
      ASSERT_EQ(x[c].timed[v].post, y[c].timed[v].post) << what << " " << c << " " << v;
    }
  }
}

// Every way of reading gives what reading line by line gives.
void ExpectEveryWayTheSame(const std::string& bytes, const std::string& what,
                           std::size_t failReadAfter = 0) {
  const Reading lineByLine = Read(bytes, 0, false, failReadAfter);
  for (int helpers : {0, 1, 3}) {
    for (std::size_t alone : {0, 1000}) {
      ExpectSame(
          lineByLine, Read(bytes, helpers, true, failReadAfter, alone),
          what + ", helpers " + std::to_string(helpers) + ", alone " + std::to_string(alone));
    }
  }
}

// Keys not in ASCII: one of code page 932, one that two byte pairs stand for ("≒" is 81 E0 and
// 87 90), one with a byte that is no character.
const std::string kHeader = "logs\r\ntitle\r\n100 200 300 " + EncodeCp932(u"スレ") + " 100 " +
                            EncodeCp932(u"≒") +
                            " \x82"
                            "1\r\n";
std::string Character(const std::string& name) {
  return EncodeCp932(u"■キャラクター") + name + EncodeCp932(u"　12票") + "\r\n";
}

TEST(ControlBatches, SmallFilesReadAsLineByLine) {
  const std::string slev = EncodeCp932(u"スレ");
  const std::pair<const char*, std::string> cases[] = {
      {"votes of two characters", Character("a") + "100-5, 300-1, 200-7, \r\n" + Character("b") +
                                      "200-1, 999-3, \r\n以上\r\n"},
      {"a vote line before any character", "100-1, 200-2, \r\n" + Character("a") + "end\r\n"},
      {"an empty vote ends the list", Character("a") + "100-1, , 200-2, \r\n200-3, \r\nend\r\n"},
      {"a vote without a hyphen", Character("a") + "100-1, 1002, 200-2, \r\n100-4, \r\nend\r\n"},
      {"a bad post index",
       Character("a") + "100-1, 100-x, \r\n" + Character("b") + "100-1, \r\nx\r\n"},
      {"an unlisted key with a bad index", Character("a") + "999-x, 100-2, \r\nx\r\n"},
      {"votes with a key not in ASCII",
       Character("a") + slev + "-4, 100-1, " + slev + "-x, \r\n" + slev + "-9, \r\nx\r\n"},
      {"a name with a TAB", Character("a\tb") + "100-1, \r\nx\r\n"},
      {"the last line is a vote line", Character("a") + "100-1, \r\n200-1, "},
      {"only one line after the header", "100-1, \r\n"},
      {"no line after the header", ""},
      {"lines that are neither", Character("a") + "note\r\n100-1,200-2\r\n100-3, \r\nx\r\n"},
      {"CR and LF alone", Character("a") + "100-1, \r200-2, \n300-3, \r\nx\r\n"},
  };
  for (const auto& [what, body] : cases) ExpectEveryWayTheSame(kHeader + body, what);
  ExpectEveryWayTheSame("logs\r\ntitle\r\n", "no key line");
}

// Files of many batches, with every kind of line at random: votes across the ends of batches,
// lists that end, characters past the limit of votes, a read that fails half-way.
TEST(ControlBatches, LargeFilesReadAsLineByLine) {
  std::uint64_t state = 0x5eed;
  auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  // Votes that keep the list going (bytes that are no character among them: a lead byte
  // before "-" or ",", a lone trail byte, half-width kana), and votes that end it.
  const std::string good[] = {
      "100-5",  "200-17",     "300-0",   "999-3",      EncodeCp932(u"スレ") + "-2",
      "\x82-5", "\xB1\xB2-1", "1\x82-3", "\x82\x40-1", "\xFF-@1"};
  const std::string bad[] = {"100-40000", "200-x",     "1002",     "",
                             "300- 7 ",   "200-32767", "100-\x82", EncodeCp932(u"スレ") + "-x"};
  for (int round = 0; round < 12; ++round) {
    std::string body;
    const bool limit = round % 3 == 2;  // a character with more votes than the limit
    for (int line = 0; line < (limit ? 900 : 3000); ++line) {
      const std::uint64_t roll = next(100);
      if (roll < 3) {
        if (!limit) body += Character(std::string("c").append(std::to_string(line)));
      } else if (roll < 5) {
        body += "a line of no votes\r\n";
      } else {
        const std::uint64_t count = limit ? 60 : 1 + next(40);
        for (std::uint64_t v = 0; v < count; ++v) {
          // Mostly good votes; now and then one that ends the list.
          body += (next(400) == 0 ? bad[next(std::size(bad))] : good[next(std::size(good))]) + ", ";
        }
        body += "\r\n";
      }
    }
    const std::string file = kHeader + Character("first") + body + "end\r\n";
    ExpectEveryWayTheSame(file, "round " + std::to_string(round));
    EXPECT_EQ(Read(file, 0, false).characters.stop.has_value(), limit) << round;
    if (round == 0) ExpectEveryWayTheSame(file, "failing read", file.size() / 2);
  }
}

// Random vote lines made of `pieces`, read from their bytes, give what their decoded text
// gives, cut and classified as text.
void ExpectBytesReadAsText(const std::vector<std::string>& pieces, std::uint64_t state,
                           std::uint64_t longest) {
  auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    for (std::uint64_t k = 0, n = 1 + next(longest); k < n; ++k)
      line += pieces[next(pieces.size())];
    line += ", ";
    const Reading read = Read(kHeader + Character("a") + line + "\r\nend\r\n", 0, false);
    ASSERT_FALSE(read.characters.stop) << round;
    const CharacterVotes& chara = read.characters.value.at(0);
    // The same line taken as text.
    const std::vector<std::u16string> keys = {u"100", u"200", u"300",    u"スレ",
                                              u"100", u"≒",   u"\uFFFD1"};
    const KeyIndex index(keys);
    std::vector<std::pair<int, int>> timed;
    std::size_t count = 0;
    bool ended = false;
    ForEachVote(std::u16string_view(DecodeCp932(line)), [&](std::u16string_view vote) {
      ++count;
      if (ended) return true;
      const VoteClass kind = ClassifyVote(vote, index);
      if (kind.kind == VoteKind::kListed) timed.emplace_back(kind.log, kind.post);
      ended = kind.kind != VoteKind::kListed && kind.kind != VoteKind::kUnlisted;
      return true;
    });
    EXPECT_EQ(chara.count, count) << line;
    EXPECT_EQ(chara.listEnded, ended) << line;
    ASSERT_EQ(chara.timed.size(), timed.size()) << line;
    for (std::size_t v = 0; v < timed.size(); ++v) {
      EXPECT_EQ(chara.timed[v].log, timed[v].first) << line;
      EXPECT_EQ(chara.timed[v].post, timed[v].second) << line;
    }
  }
}

// A vote line that is not ASCII is cut on its bytes: it gives what its decoded text gives, cut
// and classified as text, with bytes that are no character next to every ASCII it looks for.
TEST(ControlBatches, VoteLinesNotInAsciiReadAsTheirText) {
  ExpectBytesReadAsText({"100", "200", "-", "-", ", ", ",", " ", "1", "7", "\x82", "\x81", "\xB1",
                         "\xFF", "\x82\xA0", EncodeCp932(u"スレ"), "\x81\xE0", "\x87\x90", "\x87"},
                        77, 30);
}

// An ASCII line's separators and "-" come from masks of 64 bytes, and an index of up to five
// digits is read as one word: lines across several blocks, indexes of every length around the
// limit, with blanks, and bytes just outside the digits.
TEST(ControlBatches, AsciiVoteLinesReadAsTheirText) {
  ExpectBytesReadAsText(
      {"100", "200", "300",   "-",     "-",     ", ",    ", ",    ",", " ", "\t",
       "0",   "7",   "29999", "32767", "32768", "99999", "00012", "/", ":", "1073000000"},
      91, 80);
}

// A control file saved as UTF-8 stops with the same message however it is read, also when its
// first vote line comes after the lines read alone.
TEST(ControlBatches, Utf8FileIsToldEveryWay) {
  std::string bytes = "logs\r\ntitle\r\n100\r\n";
  for (int i = 0; i < 200; ++i) bytes += "note " + std::to_string(i) + "\r\n";
  bytes +=
      "\xE2\x96\xA0\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xA9\xE3\x82\xAF\xE3\x82\xBF\xE3\x83\xBC"
      "\xE6\x98\xA5\r\n";  // ■キャラクター春 in UTF-8
  for (int i = 0; i < 300; ++i) bytes += "100-" + std::to_string(i % 50) + ", 100-1, \r\n";
  bytes += "end\r\n";
  ExpectEveryWayTheSame(bytes, "UTF-8");
  const Reading reading = Read(bytes, 1, true, 0, 1000);
  ASSERT_TRUE(reading.characters.stop);
  EXPECT_EQ(reading.characters.stop->rfind(u"Input file が UTF-8 で保存されています", 0), 0u);
}

}  // namespace
}  // namespace kelvora
