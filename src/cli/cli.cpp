/*
 * Turns the command line into one piece of work and its exit status. The chart options and then
 * the extraction's are taken out of the arguments, the loop here reads what is left, and
 * combinations that do not go together are refused before a path is resolved. Control then goes
 * one of three ways: an extraction, charts from an existing table, or a counting run followed by
 * its check and charts. The request structs filled while parsing are what these later steps read,
 * so parsing has to be over before one of them starts.
 */
#include "cli/cli.h"

#include <new>
#include <optional>
#include <ostream>

#include "cli/chart_command.h"
#include "cli/check_output.h"
#include "cli/extract_command.h"
#include "cli/output_clashes.h"
#include "cli/terminal_services.h"
#include "platform/default_paths.h"
#include "platform/utf8.h"
#include "run/run.h"

#ifndef KELVORA_VERSION
// Has to be a string literal, since --version joins it to the literals on either side of it.
#define KELVORA_VERSION "0.0.0"
#endif

namespace kelvora {
namespace {

constexpr const char* kUsage =
    "使い方: kelvora-cli [--yes] [INPUT [OUTPUT]]\n"
    "        kelvora-cli [--yes] [グラフのオプション] [INPUT [OUTPUT]]\n"
    "        kelvora-cli [--yes] --from-table TABLE グラフのオプション\n"
    "        kelvora-cli [--yes] [--report FILE] [--votes FILE] [--poll-date DATE]\n"
    "                    [INPUT [OUTPUT]]\n"
    "        kelvora-cli [--yes] --extract OUT [抽出のオプション] [INPUT]\n"
    "人気投票の票を 1 時間ごとの集計表にします。\n"
    "\n"
    "  INPUT          入力ファイル (CP932)。省略時: ./graphbase.txt\n"
    "  OUTPUT         書き出す集計表 (CP932、TAB 区切り)。省略時: ./goutput.txt\n"
    "  -y, --yes      すでにある OUTPUT、グラフ、順位のファイルを確かめずに置き換える\n"
    "  -h, --help     この説明を出して終わる\n"
    "      --version  バージョンを出して終わる\n"
    "\n"
    "グラフのオプション:\n"
    "  --chart FILE.svg|FILE.png  集計した票の時間ごとのグラフを描く\n"
    "  --chart-top N|all          票の多い N 人をグラフにする (省略時 10)\n"
    "  --ranking FILE|-           順位 (\"1位 854票 名前\") を書く。- は標準出力、\n"
    "                             ほかは CP932、CR LF のファイル\n"
    "  --from-table TABLE         集計せず、ある集計表からグラフや順位を作る\n"
    "                             (INPUT と OUTPUT は指定できません)\n"
    "\n"
    "検票 (集計表は付けても付けなくても同じです):\n"
    "  --report FILE     確認が必要な票をすべて、理由と一緒に書く\n"
    "                    (TSV、CP932)。- は標準出力に UTF-8 で書く\n"
    "  --votes FILE      すべての票を、書き込み、時刻、最初の行と一緒に書く\n"
    "                    (TSV、CP932)。- は標準出力に UTF-8 で書く\n"
    "  --poll-date DATE  投票日 (YYYY/MM/DD)。省略時: 数えた票が最も多い日\n"
    "  --no-check        集計のあとの検票をしない (票の多い投票を速く集計する)\n"
    "検票のオプションを付けると、種類ごとの件数を標準エラー出力に出します。\n"
    "集計が終わると、確認が必要な票があればその数を標準エラー出力に出します。\n"
    "\n"
    "票の抽出 (INPUT は雛形: 1～3 行目とキャラクター行):\n"
    "  --extract OUT          ログの書き込みから票を読み取り、確認の行の付いた\n"
    "                         入力ファイルを OUT に書く\n"
    "  --poll-date DATE       投票日 (YYYY/MM/DD)。省略時: 名前の合った書き込みが最も多い日\n"
    "  --open H:MM:SS         この時刻から数える (省略時 0:00:00)\n"
    "  --close H:MM:SS        この時刻まで数える (省略時 23:00:59)\n"
    "  --per-post N           1 レスで投票できる人数 (省略時 1)\n"
    "  --markers OPEN,CLOSE   名前を囲む記号 (省略時 <<,>>)\n"
    "  --code REGEX           1 レスにちょうど 1 つ要る投票コードの正規表現\n"
    "  --revote first|superset  first: ID の最初の有効な書き込みを数える (省略時)。\n"
    "                         superset: キャラクターを増やした後の書き込みで置き換える\n"
    "  --extract-list FILE|-  書かれた名前を 1 行ずつ書く (TSV、CP932)。\n"
    "                         - は標準出力に UTF-8 で書く\n"
    "  --strict               全角・半角などの違いを除いてやっと合った名前を数えない\n"
    "抽出は、投票日と種類ごとの件数を標準エラー出力に出します。\n"
    "\n"
    "--yes がないとき、すでにある OUTPUT、グラフ、順位のファイルは、端末で y と\n"
    "答えたときだけ置き換えます。標準入力が端末でなければ置き換えません。\n"
    "\n"
    "終了コード: 0 終了、1 メッセージを出して中止、2 使い方の誤り、\n"
    "3 OUTPUT、グラフ、順位のファイル、OUT を置き換えなかった。\n"
    "検票のファイルを書けなかったときも 1 です。\n";

// Gives back the exit status, so that a caller can report and leave in one statement. The usage
// goes to stderr here, while --help sends the same text to stdout.
int UsageError(CliContext& context, const std::string& problem) {
  context.err << "kelvora-cli: " << problem << '\n' << kUsage;
  return kExitUsage;
}

}  // namespace

// `files` is declared before `charts`, which is built from it, and so outlives it.
int RunCli(const std::vector<std::string>& args, CliContext& context) {
  NativeChartFiles files;
  ChartOutput charts{files, {}};
  return RunCli(args, context, charts);
}

int RunCli(const std::vector<std::string>& allArgs, CliContext& context, ChartOutput& charts) {
  // A copy, because TakeExtractOptions replaces the list with what it did not take.
  std::vector<std::string> args = allArgs;
  ChartRequest chart;
  if (std::optional<std::string> problem = TakeChartOptions(args, chart)) {
    return UsageError(context, *problem);
  }
  ExtractRequest extraction;
  // Has to come before the loop below. With --extract it also takes --poll-date, which
  // TakeCheckOption would otherwise read as an option of the check; without --extract the date
  // stays in `args` for the check.
  if (std::optional<std::string> problem = TakeExtractOptions(args, extraction)) {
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
    // Skipped once "--" was seen: `checkOption` then stays false, and even an argument spelled
    // "--report" goes on to the paths.
    if (!optionsEnded && !TakeCheckOption(args, i, check, checkOption, problem)) {
      return UsageError(context, problem);
    }
    if (checkOption) {
      continue;
    } else if (!optionsEnded && arg == "--") {
      // From here on each argument is a path: `-- -x` names the file "-x", and a second "--" is a
      // path too.
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      // Leaves at once, so later arguments are not looked at by this loop. A malformed chart or
      // extraction option is still reported instead of the help, wherever it stands, because those
      // were parsed before the loop.
      context.out << kUsage;
      return kExitFinished;
    } else if (!optionsEnded && arg == "--version") {
      context.out << "kelvora-cli " KELVORA_VERSION "\n";
      return kExitFinished;
    } else if (!optionsEnded && (arg == "-y" || arg == "--yes")) {
      yes = true;
    } else if (!optionsEnded && arg == "--no-check") {
      check.skip = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here: it is one character long and is kept as a path.
      return UsageError(context, "知らないオプションです: " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (extraction.asked) {
    if (chart.Any() || chart.fromTable) {
      return UsageError(context, "--extract とグラフ・順位のオプションは一緒に指定できません");
    }
    // A --poll-date given with --extract does not count as the check's, as TakeExtractOptions has
    // already removed it.
    if (check.asked || check.skip) {
      return UsageError(context, "--extract と検票のオプションは一緒に指定できません");
    }
    if (paths.size() > 1) {
      return UsageError(context, "--extract のときのファイルは INPUT (雛形) だけです: " + paths[1]);
    }
  }
  // The check's files are written from the very result that --no-check leaves out.
  if (check.skip && check.asked) {
    return UsageError(context, "--no-check と検票のオプションは一緒に指定できません");
  }
  if (paths.size() > 2)
    return UsageError(context, "ファイルが多すぎます (INPUT と OUTPUT の 2 つまで): " + paths[2]);
  if (chart.fromTable && !paths.empty()) {
    return UsageError(context, "--from-table には INPUT も OUTPUT も指定できません: " + paths[0]);
  }

  // The paths' bytes are kept exactly, even where they are no UTF-8: a name is never changed.
  std::u16string input =
      paths.size() > 0 ? PathFromBytes(paths[0]) : DefaultInputPath(context.currentDirectory);
  std::u16string output =
      paths.size() > 1 ? PathFromBytes(paths[1]) : DefaultOutputPath(context.currentDirectory);
  // --yes wins even on a terminal. Without it and without a terminal, the question is answered no
  // instead of waiting for a reply.
  OverwriteAnswer answer = yes                   ? OverwriteAnswer::kYes
                           : context.interactive ? OverwriteAnswer::kAsk
                                                 : OverwriteAnswer::kNo;
  // The order here decides how a clash is worded: with --votes and --chart on one file, --chart is
  // named first, whatever the order on the command line. This comes before the work is started, so
  // a clash leaves the files as they were.
  std::vector<NamedOutput> outputs;
  if (chart.chart) outputs.push_back({"--chart", *chart.chart});
  if (chart.ranking) outputs.push_back({"--ranking", *chart.ranking});
  if (check.report) outputs.push_back({"--report", *check.report});
  if (check.votes) outputs.push_back({"--votes", *check.votes});
  if (std::optional<std::string> clash = OutputClash(outputs, context.files)) {
    return UsageError(context, *clash);
  }
  TerminalServices terminal(context.in, context.out, context.err, answer, context.outIsTerminal);
  if (extraction.asked) return RunExtract(extraction, input, context, terminal);
  if (chart.fromTable) return ChartFromTable(chart, context, charts, terminal);
  // A value is the exit status to leave with, and none lets the run begin. Asking before Run means
  // that a refusal here costs no counting.
  if (std::optional<int> stop =
          PrepareChartOutputs(chart, {input, output}, context, charts, terminal)) {
    return *stop;
  }
  RunOptions options;
  // The check after a finished run needs every vote's result.
  options.keepVotes = !check.skip;
  const RunResult run = Run(input, output, terminal, context.files, options);
  switch (run.outcome) {
    case RunOutcome::kFinished: {
      // As in the window, a batch user learns that some votes need a look. Every output is
      // tried: one that fails says so and does not keep the others from being written.
      const std::optional<check::PollCheck> poll =
          check.skip ? std::nullopt : CheckAfterRun(run, check, input, context);
      // Starts as finished and can only change to stopped, so a later output that works does not
      // hide an earlier one that failed.
      int status = kExitFinished;
      // An empty `poll` counts as a file not written: with --report and no memory for the check
      // the status is 1. Without the check's options the same lack of memory leaves it at 0.
      if (check.asked && !(poll && WriteCheck(*poll, check, input, output, context))) {
        status = kExitStopped;
      }
      if (std::optional<std::u16string> line =
              poll ? check::StatusLine(poll->result.findings) : std::nullopt) {
        context.err << ToUtf8(*line) << '\n';
      }
      // Whatever status other than 0 comes back becomes 1 here; 3 is kept for work that was
      // declined before it finished.
      if (chart.Any() && ChartAfterRun(chart, run, context, charts) != kExitFinished) {
        status = kExitStopped;
      }
      return status;
    }
    // Neither the check nor the charts follow a declined run; both belong to a finished one.
    case RunOutcome::kDeclined:
      return kExitDeclined;
    case RunOutcome::kStopped:
      break;
  }
  // An outcome the switch does not name would end here as well, and so count as a failure.
  return kExitStopped;
}

}  // namespace kelvora
