/*
 * Checks that text taken from input stays short and printable when it goes into a message. The
 * first test calls the excerpt functions directly and compares whole results. The second runs the
 * program over in-memory files and examines the one message that the recording window kept.
 */
#include "run/messages.h"

#include <gtest/gtest.h>

#include <functional>

#include "run/run.h"
#include "support/memory_text_files.h"
#include "support/poll.h"
#include "support/recording_window.h"

namespace kelvora {
namespace {

using testing::File;
using testing::RecordingWindow;
using testing::Sjis;

TEST(Messages, ExcerptsCutLongTextsAndShowNuls) {
  // The limit is 200 UTF-16 units, not counting the added "…": 200 units come back unchanged,
  // while 201 come back as the first 200 and the mark.
  const std::u16string a200(200, u'a');
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string excerpt;
  };
  const Case cases[] = {
      {"Empty", u"", u""},
      {"Short", u"春野さくら", u"春野さくら"},
      {"ExactlyTheLimit", a200, a200},
      {"OneOver", a200 + u"b", a200 + u"…"},
      {"Megabyte", std::u16string(1 << 20, u'x'), std::u16string(200, u'x') + u"…"},
      // A character outside the BMP across the cut is left out whole, never halved.
      {"SurrogatePairAtTheCut", std::u16string(199, u'a') + u"\U0001F600" + u"b",
       std::u16string(199, u'a') + u"…"},
      {"Nul", std::u16string(u"K\0.x", 4), u"K\\0.x"},
      // A terminal acts on control characters (ESC clears the screen): they are shown instead.
      {"Controls", u"a\x1b[2J\x07\x7f\x85\tb", u"a\\x1B[2J\\x07\\x7F\\x85\tb"},
  };
  for (const Case& c : cases) EXPECT_EQ(messages::Excerpt(c.text), c.excerpt) << c.name;

  // The path has 1 + 400 + 12 = 413 units. Its middle is cut, leaving 100 units on each side of
  // the "…", so the file name at the end stays readable.
  const std::u16string path = u"/" + std::u16string(400, u'd') + u"/goutput.txt";
  const std::u16string cut = messages::PathExcerpt(path);
  std::u16string expected(1, u'/');
  expected.append(99, u'd').append(u"…").append(88, u'd').append(u"/goutput.txt");
  EXPECT_EQ(cut, expected);
  EXPECT_EQ(messages::PathExcerpt(u"logs\\1.dat"), u"logs\\1.dat");
}

// A huge line in the control file gives a message that still fits a screen.
TEST(Messages, AHugeLineGivesAShortMessage) {
  const std::string huge(1 << 20, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> control;
    const char* headline;
  };
  const Case cases[] = {
      {"VoteBeforeCharacter", {"/p/logs", "t", "1", huge + ", ", "end"}, "Input file の投票行"},
      {"TabInName", {"/p/logs", "t", "1", "■キャラクター\t" + huge, "end"}, "キャラクター名に TAB"},
      {"LongVote",
       {"/p/logs", "t", "1", "■キャラクター" + huge + "　", huge + ", ", "end"},
       "投票に \"-\" がありません"},
      {"LongFolder", {"/p/" + huge, "t", "1", "end"}, "スレッドログが存在しません"},
      {"LongKey", {"/p/logs", "t", huge, "end"}, "スレッドログが存在しません"},
  };
  for (const Case& c : cases) {
    MemoryTextFiles files;
    files.Put(u"/p/graphbase.txt", File(c.control));
    // The log for key 1 exists, though empty. The last two cases name a log that is not there, so
    // they stop on the missing log instead.
    files.Put(u"/p/logs/1.dat", "");
    RecordingWindow window;
    ASSERT_EQ(kelvora::Run(u"/p/graphbase.txt", u"/p/goutput.txt", window, files).outcome,
              RunOutcome::kStopped)
        << c.name;
    ASSERT_EQ(window.messages.size(), 1u) << c.name;
    const std::u16string& message = window.messages[0];
    // The search may match at position 0 alone, so this tests how the message begins.
    EXPECT_EQ(testing::Utf8(message).rfind(c.headline, 0), 0u) << c.name;
    EXPECT_LT(message.size(), 1000u) << c.name;
    EXPECT_NE(message.find(u"…"), std::u16string::npos) << c.name;
  }
}

}  // namespace
}  // namespace kelvora
