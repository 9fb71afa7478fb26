#pragma once

// The run's window services on a terminal: status lines to stdout, messages and the question to
// stderr, the answer read from stdin.

#include <iosfwd>

#include "platform/window_services.h"

namespace kelvora {

enum class OverwriteAnswer { kYes, kAsk, kNo };

class TerminalServices : public WindowServices {
 public:
  // `outIsTerminal`: the status lines show control characters (an ESC in a title) visibly.
  TerminalServices(std::istream& in, std::ostream& out, std::ostream& err, OverwriteAnswer answer,
                   bool outIsTerminal = false);

  void ClearStatus() override {}
  void PrintLine(std::u16string_view text) override;
  void ShowMessage(std::u16string_view text) override;
  bool AskOkCancel(std::u16string_view text) override;

 private:
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  OverwriteAnswer answer_;
  bool outIsTerminal_;
};

}  // namespace kelvora
