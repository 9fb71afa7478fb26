// Every message a run can stop with must be explained in the Japanese guide, which tells poll
// staff what each one means and what to do: a message missing there leaves them stuck.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/utf8.h"
#include "run/messages.h"

namespace kelvora {
namespace {

std::string Guide() {
  std::ifstream file(KELVORA_GUIDE_PATH, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first line of a message, which names the fault; the lines after it name the file, the
// line and the text, and differ from run to run.
std::string Headline(std::u16string_view message) {
  return ToUtf8(message.substr(0, message.find(u'\n')));
}

struct Message {
  const char* name;
  std::u16string text;
};

TEST(GuideMessagesTest, ExplainsEveryMessage) {
  constexpr std::u16string_view path = u"graphbase.txt";
  // The guide writes a character's name in a message as "…".
  constexpr std::u16string_view name = u"…";
  const Message messages[] = {
      {"InputMissing", std::u16string(messages::kInputMissing)},
      {"AskOverwrite", std::u16string(messages::kAskOverwrite)},
      {"SameFile", messages::SameFile(path)},
      {"CannotOpenInput", messages::CannotOpenInput(path)},
      {"CannotReadInput", messages::CannotReadInput(path)},
      {"CannotCreateOutput", messages::CannotCreateOutput(path)},
      {"CannotWriteOutput", messages::CannotWriteOutput(path)},
      {"TooFewLines", messages::TooFewLines(path, 3)},
      {"TooManyKeys", messages::TooManyKeys(path, 32768)},
      {"VoteBeforeCharacter", messages::VoteBeforeCharacter(path, 4, u"1-0, ")},
      {"TabInName", messages::TabInName(path, 4, u"■キャラクター春\t野")},
      {"TooManyCharacters", messages::TooManyCharacters(path, 4, u"■キャラクター春野")},
      {"TooManyVotes", messages::TooManyVotes(path, 5, name)},
      {"VoteWithoutHyphen", messages::VoteWithoutHyphen(path, 5, name, u"10")},
      {"BadPostIndex", messages::BadPostIndex(path, 5, name, u"1-x")},
      {"LogMissing", messages::LogFailed(LogError::kMissing, u"logs\\1.dat", u"1")},
      {"LogCannotOpen", messages::LogFailed(LogError::kCannotOpen, u"logs\\1.dat", u"1")},
      {"LogReadFailed", messages::LogFailed(LogError::kReadFailed, u"logs\\1.dat", u"1")},
      {"LogTooManyLines", messages::LogFailed(LogError::kTooManyLines, u"logs\\1.dat", u"1")},
  };
  const std::string guide = Guide();
  ASSERT_FALSE(guide.empty()) << "cannot read " << KELVORA_GUIDE_PATH;
  for (const Message& message : messages) {
    const std::string headline = Headline(message.text);
    EXPECT_TRUE(guide.find("| " + headline + " |") != std::string::npos)
        << message.name << ": the guide's table of messages lacks \"" << headline << "\"";
  }
}

}  // namespace
}  // namespace kelvora
