#pragma once

// kelvora-cli's chart and ranking options, taken out of the arguments before the run's own:
//   --chart FILE.svg|FILE.png   the chart of the finished run (or of --from-table)
//   --chart-top N|all           how many characters the chart shows (default 10)
//   --from-table TABLE          chart and rank an existing table instead of running
//   --ranking FILE|-            the ranking: "-" for stdout (UTF-8), else a CP932 CR LF file
// Each also takes the form --option=VALUE. An existing chart or ranking file follows the
// table's rule: replaced with --yes, else asked at a terminal, else kept (exit 3); this is
// settled before the run, so a declined file never leaves a new table behind it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_files.h"
#include "chart/chart_table.h"
#include "chart/display_list.h"
#include "chart/png_encoder.h"
#include "cli/cli.h"
#include "platform/window_services.h"
#include "run/run_result.h"

namespace kelvora {

struct ChartOutput {
  ChartFiles& files;
  PngEncoder png;
};

struct ChartRequest {
  std::optional<std::u16string> chart;
  std::size_t top = 10;  // 0 for all
  bool topGiven = false;
  std::optional<std::u16string> fromTable;
  std::optional<std::u16string> ranking;  // u"-" for stdout

  bool Any() const { return chart || ranking; }
};

// Removes the chart options from `args` (up to a "--"); the problem when they are misused.
std::optional<std::string> TakeChartOptions(std::vector<std::string>& args, ChartRequest& request);

// Checks made before anything is written: paths that would overwrite the table or the control
// file are usage errors, a PNG in a build without one stops, and existing files are asked
// about. An exit status to stop with, or nothing to go on.
std::optional<int> PrepareChartOutputs(const ChartRequest& request,
                                       const std::vector<std::u16string>& sources,
                                       CliContext& context, ChartOutput& output,
                                       WindowServices& terminal);

// Writes the chart and the ranking of `table`; the exit status.
int WriteChartOutputs(const ChartRequest& request, const ChartTable& table, CliContext& context,
                      ChartOutput& output);

// --from-table: the chart and the ranking of an existing table, without a run.
int ChartFromTable(const ChartRequest& request, CliContext& context, ChartOutput& output,
                   WindowServices& terminal);

// The chart and the ranking of the run that has just finished; the table stays written
// whatever happens to them.
int ChartAfterRun(const ChartRequest& request, const RunResult& run, CliContext& context,
                  ChartOutput& charts);

}  // namespace kelvora
