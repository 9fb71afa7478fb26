#pragma once

// kelvora-cli: a run from the command line, for batch use.
//
//   kelvora-cli [--yes] [INPUT [OUTPUT]]
//   kelvora-cli [--yes] [--chart FILE] [--chart-top N] [--ranking FILE|-] [INPUT [OUTPUT]]
//   kelvora-cli [--yes] --from-table TABLE [--chart FILE] [--chart-top N] [--ranking FILE|-]
//   kelvora-cli [--yes] [--report FILE] [--votes FILE] [--poll-date YYYY/MM/DD] [INPUT [OUTPUT]]
//   kelvora-cli [--yes] --extract OUT [extraction options, see extract_command.h] [INPUT]
//
// INPUT and OUTPUT default to graphbase.txt and goutput.txt in the current directory. The three
// status lines go to stdout, messages and the overwrite question to stderr, all as UTF-8.
// An existing OUTPUT is replaced with --yes; without it the user is asked (y/N) when stdin is a
// terminal, and otherwise it is kept. Exit status: 0 finished, 1 stopped with a message,
// 2 usage error, 3 the overwrite was declined. Every finished run is checked, and the window's
// line of votes that need a look ("確認が必要な票: 19 票 (表示 → 検票)") goes to stderr. The
// vote check's options (see check_output.h) change neither the table nor the status lines; its
// summary goes to stderr before that line. Help and usage errors are in Japanese.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/text_files.h"

namespace kelvora {

inline constexpr int kExitFinished = 0;
inline constexpr int kExitStopped = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDeclined = 3;

struct CliContext {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool interactive;  // stdin is a terminal, so the question can be answered
  std::u16string currentDirectory;
  TextFiles& files;
  bool outIsTerminal = false;  // stdout is a terminal: control characters are shown, not sent
};

struct ChartOutput;

// `args` are the arguments after the program name. Charts are written to the system's files,
// as SVG only; the second form says where they go and how PNG is drawn.
int RunCli(const std::vector<std::string>& args, CliContext& context);
int RunCli(const std::vector<std::string>& args, CliContext& context, ChartOutput& charts);

}  // namespace kelvora
