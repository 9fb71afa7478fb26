#pragma once

// Window services that record what a run did, for tests: the status box's lines, the messages
// shown and the questions asked, with a preset answer.

#include <string>
#include <vector>

#include "platform/window_services.h"

namespace kelvora::testing {

class RecordingWindow : public WindowServices {
 public:
  explicit RecordingWindow(bool answerOk = true) : answerOk_(answerOk) {}

  void ClearStatus() override {
    status.clear();
    ++clears;
  }
  void PrintLine(std::u16string_view text) override { status.emplace_back(text); }
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
  bool AskOkCancel(std::u16string_view text) override {
    questions.emplace_back(text);
    return answerOk_;
  }

  std::vector<std::u16string> status;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> questions;
  int clears = 0;

 private:
  bool answerOk_;
};

}  // namespace kelvora::testing
