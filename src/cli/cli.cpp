#include "cli/cli.h"

#include <ostream>

#include "cli/chart_command.h"
#include "cli/check_output.h"
#include "cli/output_clashes.h"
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
    "       kelvora-cli [--yes] [CHART OPTIONS] [INPUT [OUTPUT]]\n"
    "       kelvora-cli [--yes] --from-table TABLE CHART OPTIONS\n"
    "       kelvora-cli [--yes] [--report FILE] [--votes FILE] [--poll-date DATE]\n"
    "                   [INPUT [OUTPUT]]\n"
    "Tally a character popularity vote into an hourly table.\n"
    "\n"
    "  INPUT          control file (CP932); default: ./graphbase.txt\n"
    "  OUTPUT         table to write (CP932, TAB-separated); default: ./goutput.txt\n"
    "  -y, --yes      replace an existing OUTPUT, chart or ranking file without asking\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Chart options:\n"
    "  --chart FILE.svg|FILE.png  draw the hourly votes of the finished run\n"
    "  --chart-top N|all          chart the N characters with the most votes (default 10)\n"
    "  --ranking FILE|-           write the ranking (\"1位 854票 name\"): - for stdout,\n"
    "                             otherwise a CP932 file with CR LF\n"
    "  --from-table TABLE         chart or rank an existing table instead of running\n"
    "                             (INPUT and OUTPUT are then not allowed)\n"
    "\n"
    "Vote check (the table is the same with or without it):\n"
    "  --report FILE     write every vote that needs a look, with its reason\n"
    "                    (TSV, CP932); - writes it to stdout as UTF-8\n"
    "  --votes FILE      write every vote with its post, time and first row\n"
    "                    (TSV, CP932); - writes it to stdout as UTF-8\n"
    "  --poll-date DATE  the poll's date, YYYY/MM/DD; default: the date most\n"
    "                    counted votes were cast on\n"
    "A check prints a count per kind of finding to stderr.\n"
    "\n"
    "Without --yes an existing OUTPUT, chart or ranking file is replaced only when you\n"
    "answer y at the terminal; when stdin is not a terminal it is kept.\n"
    "\n"
    "Exit status: 0 finished, 1 stopped with a message, 2 usage error,\n"
    "3 replacing OUTPUT, the chart or the ranking file was declined;\n"
    "1 also when a check's file cannot be written.\n";

int UsageError(CliContext& context, const std::string& problem) {
  context.err << "kelvora-cli: " << problem << '\n' << kUsage;
  return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliContext& context) {
  NativeChartFiles files;
  ChartOutput charts{files, {}};
  return RunCli(args, context, charts);
}

int RunCli(const std::vector<std::string>& allArgs, CliContext& context, ChartOutput& charts) {
  std::vector<std::string> args = allArgs;
  ChartRequest chart;
  if (std::optional<std::string> problem = TakeChartOptions(args, chart)) {
    return UsageError(context, *problem);
  }
  bool yes = false;
  bool optionsEnded = false;
  std::vector<std::string> paths;
  CheckRequest check;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool checkOption = false;
    std::string problem;
    if (!optionsEnded && !TakeCheckOption(args, i, check, checkOption, problem)) {
      return UsageError(context, problem);
    }
    if (checkOption) {
      continue;
    } else if (!optionsEnded && arg == "--") {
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
  if (chart.fromTable && !paths.empty()) {
    return UsageError(context, "--from-table takes no INPUT or OUTPUT: " + paths[0]);
  }

  // The paths' bytes are kept exactly, even where they are no UTF-8: a name is never changed.
  std::u16string input =
      paths.size() > 0 ? PathFromBytes(paths[0]) : DefaultInputPath(context.currentDirectory);
  std::u16string output =
      paths.size() > 1 ? PathFromBytes(paths[1]) : DefaultOutputPath(context.currentDirectory);
  OverwriteAnswer answer = yes                   ? OverwriteAnswer::kYes
                           : context.interactive ? OverwriteAnswer::kAsk
                                                 : OverwriteAnswer::kNo;
  std::vector<NamedOutput> outputs;
  if (chart.chart) outputs.push_back({"--chart", *chart.chart});
  if (chart.ranking) outputs.push_back({"--ranking", *chart.ranking});
  if (check.report) outputs.push_back({"--report", *check.report});
  if (check.votes) outputs.push_back({"--votes", *check.votes});
  if (std::optional<std::string> clash = OutputClash(outputs, context.files)) {
    return UsageError(context, *clash);
  }
  TerminalServices terminal(context.in, context.out, context.err, answer, context.outIsTerminal);
  if (chart.fromTable) return ChartFromTable(chart, context, charts, terminal);
  if (std::optional<int> stop =
          PrepareChartOutputs(chart, {input, output}, context, charts, terminal)) {
    return *stop;
  }
  RunOptions options;
  options.keepVotes = check.asked;  // the check needs every vote's result
  const RunResult run = Run(input, output, terminal, context.files, options);
  switch (run.outcome) {
    case RunOutcome::kFinished: {
      // Every output is tried: one that fails says so and does not keep the others from
      // being written.
      int status = kExitFinished;
      if (check.asked && !WriteCheck(run, check, input, output, context)) status = kExitStopped;
      if (chart.Any() && ChartAfterRun(chart, run, context, charts) != kExitFinished) {
        status = kExitStopped;
      }
      return status;
    }
    case RunOutcome::kDeclined:
      return kExitDeclined;
    case RunOutcome::kStopped:
      break;
  }
  return kExitStopped;
}

}  // namespace kelvora
