#pragma once

// What a run needs from the window it was started from: a status box it can clear and print
// lines into, a message with an OK button, and a question with OK and Cancel. The window
// supplies these on its controls; the command line on the terminal; tests with a recorder.

#include <string_view>

namespace kelvora {

class WindowServices {
 public:
  virtual ~WindowServices() = default;
  virtual void ClearStatus() = 0;
  virtual void PrintLine(std::u16string_view text) = 0;
  virtual void ShowMessage(std::u16string_view text) = 0;
  // True for OK; false for Cancel or when the question was closed.
  virtual bool AskOkCancel(std::u16string_view text) = 0;
};

}  // namespace kelvora
