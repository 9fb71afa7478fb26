#include "cli/cli.h"

#include <ostream>

#include "cli/terminal_services.h"
#include "platform/default_paths.h"
#include "platform/utf8.h"
#include "run/run.h"

#ifndef KELVORA_VERSION
#define KELVORA_VERSION "0.0.0"
#endif

namespace kelvora {
namespace {

constexpr const char* kUsage =
    "Usage: kelvora-cli [--yes] [INPUT [OUTPUT]]\n"
    "Tally a character popularity vote into an hourly table.\n"
    "\n"
    "  INPUT          control file (CP932); default: ./graphbase.txt\n"
    "  OUTPUT         table to write (CP932, TAB-separated); default: ./goutput.txt\n"
    "  -y, --yes      replace an existing OUTPUT without asking\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Without --yes an existing OUTPUT is replaced only when you answer y at the\n"
    "terminal; when stdin is not a terminal it is kept.\n"
    "\n"
    "Exit status: 0 finished, 1 stopped with a message, 2 usage error,\n"
    "3 replacing OUTPUT was declined.\n";

int UsageError(CliContext& context, const std::string& problem) {
  context.err << "kelvora-cli: " << problem << '\n' << kUsage;
  return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliContext& context) {
  bool yes = false;
  bool optionsEnded = false;
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      context.out << kUsage;
      return kExitFinished;
    } else if (!optionsEnded && arg == "--version") {
      context.out << "kelvora-cli " KELVORA_VERSION "\n";
      return kExitFinished;
    } else if (!optionsEnded && (arg == "-y" || arg == "--yes")) {
      yes = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return UsageError(context, "unknown option: " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() > 2) return UsageError(context, "too many paths: " + paths[2]);

  std::u16string input =
      paths.size() > 0 ? FromUtf8(paths[0]) : DefaultInputPath(context.currentDirectory);
  std::u16string output =
      paths.size() > 1 ? FromUtf8(paths[1]) : DefaultOutputPath(context.currentDirectory);
  OverwriteAnswer answer = yes                   ? OverwriteAnswer::kYes
                           : context.interactive ? OverwriteAnswer::kAsk
                                                 : OverwriteAnswer::kNo;
  TerminalServices terminal(context.in, context.out, context.err, answer);
  switch (Run(input, output, terminal, context.files).outcome) {
    case RunOutcome::kFinished:
      return kExitFinished;
    case RunOutcome::kDeclined:
      return kExitDeclined;
    case RunOutcome::kStopped:
      break;
  }
  return kExitStopped;
}

}  // namespace kelvora
