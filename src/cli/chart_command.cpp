/*
 * Takes the chart and ranking options out of the arguments, settles whether their files may be
 * written, and writes them. TakeChartOptions fills the ChartRequest that the other functions read.
 * PrepareChartOutputs has to come before WriteChartOutputs, which replaces files without asking.
 * ChartFromTable makes both calls itself; ChartAfterRun only writes, so its caller must have
 * prepared the outputs before the run. Failures become messages and an exit status.
 */
#include "cli/chart_command.h"

#include <algorithm>
#include <ostream>

#include "chart/chart_layout.h"
#include "chart/ranking.h"
#include "chart/svg_writer.h"
#include "chart/table_messages.h"
#include "chart/table_of_run.h"
#include "chart/table_reader.h"
#include "cli/stdout_result.h"
#include "cli/written_option.h"
#include "platform/utf8.h"
#include "run/messages.h"

namespace kelvora {
namespace {

enum class Format { kSvg, kPng };

// Compares the last four characters with ASCII capitals lowered, so "Result.SVG" is an SVG. A path
// shorter than that has no known format.
std::optional<Format> FormatOf(std::u16string_view path) {
  if (path.size() < 4) return std::nullopt;
  std::u16string ending(path.substr(path.size() - 4));
  for (char16_t& c : ending) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  if (ending == u".svg") return Format::kSvg;
  if (ending == u".png") return Format::kPng;
  return std::nullopt;
}

// "12" -> 12, "all" -> 0; nothing for "0", "-3", "x" or a number too large to mean anything.
std::optional<std::size_t> ParseTop(const std::string& text) {
  if (text == "all") return 0;
  // Five digits at most keep the value at 99999 or below, so the sum cannot overflow.
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  // 0 stands for "all" in ChartRequest, so a typed "0" or "000" has to be refused here instead of
  // showing everyone.
  if (value == 0) return std::nullopt;
  return value;
}

void Show(CliContext& context, std::u16string_view message) {
  context.err << ToUtf8(message) << '\n' << std::flush;
}

}  // namespace

// Collects the arguments it does not know in rest and puts them into args only when all went well.
// On a problem args keeps its old contents, while request may already be partly filled.
std::optional<std::string> TakeChartOptions(std::vector<std::string>& args, ChartRequest& request) {
  static const std::string kNames[] = {"--chart", "--chart-top", "--from-table", "--ranking"};
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      // The "--" itself is passed on with all that follows, so the later parser still sees where
      // options end.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    WrittenOption option = SplitOption(args[i]);
    const std::string& name = option.name;
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) {
      rest.push_back(args[i]);
      continue;
    }
    // Has to come before the value is used: option.value is dereferenced below without a test.
    if (std::optional<std::string> problem = NeedValue(args, i, option)) return problem;
    const std::string& value = *option.value;
    if (name == "--chart") {
      // Checking the ending here lets WriteChartOutputs treat whatever is not SVG as PNG.
      if (!FormatOf(PathFromBytes(value)))
        return "--chart のファイル名は .svg か .png で終えてください: " + value;
      request.chart = PathFromBytes(value);
    } else if (name == "--chart-top") {
      std::optional<std::size_t> top = ParseTop(value);
      if (!top) return "--chart-top には 1 以上の人数か all を指定してください: " + value;
      request.top = *top;
      request.topGiven = true;
    } else if (name == "--from-table") {
      request.fromTable = PathFromBytes(value);
    } else {
      request.ranking = PathFromBytes(value);
    }
  }
  // These rules wait for the end of the loop because the options may come in any order.
  if (request.topGiven && !request.chart) return "--chart-top は --chart と一緒に使います";
  if (request.fromTable && !request.Any())
    return "--from-table には --chart か --ranking が必要です";
  args = std::move(rest);
  return std::nullopt;
}

std::optional<int> PrepareChartOutputs(const ChartRequest& request,
                                       const std::vector<std::u16string>& sources,
                                       CliContext& context, ChartOutput& output,
                                       WindowServices& terminal) {
  std::vector<std::u16string> targets;
  if (request.chart) targets.push_back(*request.chart);
  // "-" is stdout, not a file, so it is neither compared with the sources nor asked about.
  if (request.ranking && *request.ranking != u"-") targets.push_back(*request.ranking);
  for (const std::u16string& target : targets) {
    for (const std::u16string& source : sources) {
      if (context.files.SameTarget(target, source)) {
        context.err << "kelvora-cli: " << ToUtf8(target)
                    << " は入力ファイルか集計表と同じです。別のファイルを指定してください\n";
        return kExitUsage;
      }
    }
  }
  // Comes ahead of the questions, so nobody is asked to replace a chart that cannot be drawn.
  if (request.chart && FormatOf(*request.chart) == Format::kPng && !output.png) {
    Show(context, messages::NoPngInThisBuild(*request.chart));
    return kExitStopped;
  }
  // Both questions are asked before either output is written: declining the ranking also leaves an
  // existing chart as it was.
  if (request.chart && context.files.FileExists(*request.chart) &&
      !terminal.AskOkCancel(messages::AskReplaceChart(*request.chart))) {
    return kExitDeclined;
  }
  if (request.ranking && *request.ranking != u"-" && context.files.FileExists(*request.ranking) &&
      !terminal.AskOkCancel(messages::AskReplaceRanking(*request.ranking))) {
    return kExitDeclined;
  }
  return std::nullopt;
}

int WriteChartOutputs(const ChartRequest& request, const ChartTable& table, CliContext& context,
                      ChartOutput& output) {
  // A failed chart does not hold back the ranking. Once set to kExitStopped, the status is not
  // reset by a later success.
  int status = kExitFinished;
  if (request.chart) {
    ChartOptions options;
    options.top = request.top;
    const DisplayList list = LayoutChart(table, options).display;
    // Stays empty when the PNG encoder gives no bytes. Replace is then not called, and the
    // encoder's own problem is shown ahead of the general message.
    std::optional<std::string> bytes;
    if (FormatOf(*request.chart) == Format::kSvg) {
      bytes = WriteSvg(list);
    } else {
      PngBytes png = output.png(list);
      if (!png.problem.empty()) Show(context, png.problem);
      bytes = std::move(png.bytes);
    }
    FileResult written;
    if (bytes) written = output.files.Replace(*request.chart, *bytes);
    if (!bytes || !written) {
      Show(context, messages::CannotWriteChart(*request.chart, written));
      status = kExitStopped;
    }
  }
  if (request.ranking) {
    const std::vector<std::u16string> lines = RankingLines(table);
    if (*request.ranking == u"-") {
      BeginStdout(context.out);
      for (const std::u16string& line : lines) {
        // Visible is applied for a terminal only; a pipe or redirected file gets the lines
        // unaltered.
        context.out << ToUtf8(context.outIsTerminal ? messages::Visible(line) : line) << '\n';
      }
      if (FileResult written = EndStdout(context.out); !written) {
        Show(context, messages::CannotWriteRanking(*request.ranking, written));
        status = kExitStopped;
      }
    } else {
      // Holds the reason if the file cannot be created, and Commit's result if it can, so the one
      // test below covers both failures.
      FileResult written;
      if (std::unique_ptr<TextWriter> writer =
              context.files.CreateTextFile(*request.ranking, written)) {
        for (const std::u16string& line : lines) {
          writer->Write(line);
          writer->WriteLine();
        }
        written = writer->Commit();
      }
      if (!written) {
        Show(context, messages::CannotWriteRanking(*request.ranking, written));
        status = kExitStopped;
      }
    }
  }
  return status;
}

int ChartFromTable(const ChartRequest& chart, CliContext& context, ChartOutput& charts,
                   WindowServices& terminal) {
  // The table being read is passed as the source, so neither output can be directed onto it.
  if (std::optional<int> stop =
          PrepareChartOutputs(chart, {*chart.fromTable}, context, charts, terminal)) {
    return *stop;
  }
  TableRead read = ReadTable(*chart.fromTable, context.files);
  if (!read.table) {
    terminal.ShowMessage(read.message);
    return kExitStopped;
  }
  return WriteChartOutputs(chart, *read.table, context, charts);
}

int ChartAfterRun(const ChartRequest& chart, const RunResult& run, CliContext& context,
                  ChartOutput& charts) {
  // The table is taken from the run's result in memory; the written table file is not read again.
  return WriteChartOutputs(chart, TableOfRun(run), context, charts);
}

}  // namespace kelvora
