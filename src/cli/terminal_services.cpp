/*
 * Puts status lines, messages and the overwrite question on the streams it was given, as UTF-8,
 * flushing so that they show at once. The answer fixed at construction settles the question
 * without reading input, except for kAsk, which reads one line.
 */
#include "cli/terminal_services.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/utf8.h"
#include "run/messages.h"

namespace kelvora {

TerminalServices::TerminalServices(std::istream& in, std::ostream& out, std::ostream& err,
                                   OverwriteAnswer answer, bool outIsTerminal)
    : in_(in), out_(out), err_(err), answer_(answer), outIsTerminal_(outIsTerminal) {}

void TerminalServices::PrintLine(std::u16string_view text) {
  out_ << ToUtf8(outIsTerminal_ ? messages::Visible(text) : std::u16string(text)) << '\n'
       << std::flush;
}

void TerminalServices::ShowMessage(std::u16string_view text) {
  err_ << ToUtf8(text) << '\n' << std::flush;
}

bool TerminalServices::AskOkCancel(std::u16string_view text) {
  switch (answer_) {
    case OverwriteAnswer::kYes:
      return true;
    case OverwriteAnswer::kNo:
      err_ << ToUtf8(text) << '\n'
           << "中止しました (置き換えるには --yes を付けて実行してください)\n"
           << std::flush;
      return false;
    case OverwriteAnswer::kAsk:
      break;
  }
  err_ << ToUtf8(text) << " [y/N] " << std::flush;
  std::string reply;
  // End of input counts as a no. The line break closes the prompt's line, as no Enter was typed.
  if (!std::getline(in_, reply)) {
    err_ << '\n';
    return false;
  }
  // An empty reply is a no, and so is "y" with a space after it.
  return reply == "y" || reply == "Y" || reply == "yes" || reply == "YES" || reply == "Yes";
}

}  // namespace kelvora
