/*
 * Carries each main-window event through Guard to the view and the core. Execute feeds the other
 * handlers: it leaves the findings for ViewCheck, and the table with its path for ViewChart. The
 * two have different lifetimes, since a new run drops the findings at its start but replaces the
 * table only once it has finished.
 */
#include "form/form_logic.h"

#include "chart/table_of_run.h"
#include "chart/table_reader.h"
#include "check/check_run.h"
#include "check/per_post.h"
#include "form/event_guard.h"
#include "form/extract_presenter.h"
#include "form/view_services.h"
#include "kelvora_version.h"
#include "platform/default_paths.h"

namespace kelvora {

// Only a dot after the last slash is cut: "C:\out.d\table" gives "C:\out.d\table.png", and
// "C:\out.d\table.txt" gives the same.
std::u16string PictureBeside(std::u16string_view table) {
  std::u16string file(table);
  const std::size_t slash = file.find_last_of(u"\\/");
  const std::size_t dot = file.find_last_of(u'.');
  if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash)) {
    file.resize(dot);
  }
  return file + u".png";
}

void FormLogic::Load() {
  Guard(view_, [&] {
    const std::u16string directory = CurrentDirectory();
    view_.SetPathText(PathBox::kInput, DefaultInputPath(directory));
    view_.SetPathText(PathBox::kOutput, DefaultOutputPath(directory));
    view_.SetCheckEnabled(false);  // until a run has finished
  });
}

void FormLogic::About() {
  Guard(view_, [&] { view_.Message(u"Kelvora バージョン " KELVORA_VERSION); });
}

void FormLogic::Pick(PathBox box) {
  Guard(view_, [&] {
    std::optional<std::u16string> file =
        view_.OpenFile(lastPicked_, kPickFilters, kPreselectedFilter);
    if (!file) return;  // cancelled: the box keeps its text
    lastPicked_ = *file;
    view_.SetPathText(box, *file);
  });
}

RunResult FormLogic::Execute(RunOptions options) {
  RunResult run;
  // The assignment is skipped when ExecuteNow throws, so the caller then gets a default RunResult.
  Guard(view_, [&] { run = ExecuteNow(options); });
  return run;
}

RunResult FormLogic::ExecuteNow(RunOptions options) {
  // Both paths are copied once, so the run, its check and lastRunTable_ agree even if a box is
  // edited later.
  const std::u16string input = view_.PathText(PathBox::kInput);
  const std::u16string output = view_.PathText(PathBox::kOutput);
  RunResult run;
  {
    ViewServices<FormView> services(view_);
    BusyScope<FormView> busy(view_);
    // Whatever happens below, 検票 shows nothing of an earlier run once this one started; the
    // chart keeps the last run that finished.
    findings_.clear();
    view_.SetCheckEnabled(false);
    options.keepVotes = true;  // the check needs every vote's result
    run = Run(input, output, services, files_, options);
    if (run.outcome == RunOutcome::kFinished) {
      // A file an extraction generated says how many entrants one post may name.
      const check::CheckOptions checking{std::nullopt, check::PerPostOfControlFile(files_, input)};
      findings_ = check::CheckRun(run, files_, checking).result.findings;
      lastRun_ = TableOfRun(run);
      lastRunTable_ = output;
    }
  }
  // Reached with the wait cursor off. A throw inside the block skips this part, which leaves 検票
  // greyed as it was set at the start.
  const bool finished = run.outcome == RunOutcome::kFinished;
  if (std::optional<std::u16string> line = check::StatusLine(findings_)) view_.PrintLine(*line);
  view_.SetCheckEnabled(finished);
  // Called after a stopped run too: findings_ is empty then, so an open check window loses the
  // earlier rows.
  view_.UpdateCheck(findings_);
  return run;
}

void FormLogic::OpenTable() {
  Guard(view_, [&] {
    std::optional<std::u16string> file =
        view_.OpenFile(view_.PathText(PathBox::kOutput), kTableFilters, 0);
    if (file) ChartOfFile(*file);
  });
}

void FormLogic::ViewChart() {
  Guard(view_, [&] {
    // A finished run wins over the Output file box, even when the box has since been changed; the
    // picture's name follows the run's own table.
    if (lastRun_) return view_.ShowChart(*lastRun_, PictureBeside(lastRunTable_));
    ChartOfFile(view_.PathText(PathBox::kOutput));
  });
}

// Has no barrier itself and relies on the Guard of OpenTable or ViewChart. A table that cannot be
// read gives a message and opens no chart.
void FormLogic::ChartOfFile(std::u16string_view table) {
  TableRead read = ReadTable(table, files_);
  if (!read.table) return view_.Message(read.message);
  view_.ShowChart(*read.table, PictureBeside(table));
}

void FormLogic::ViewCheck() {
  Guard(view_, [&] { view_.ShowCheck(findings_); });
}

void FormLogic::Extract() {
  Guard(view_, [&] {
    const std::u16string skeleton = view_.PathText(PathBox::kInput);
    std::optional<std::u16string> made = view_.RunExtraction(skeleton, ExtractedBeside(skeleton));
    // Only the Input file box changes; the Output file box keeps its path.
    if (made) view_.SetPathText(PathBox::kInput, *made);
  });
}

void FormLogic::Exit() {
  Guard(view_, [&] { view_.ExitProcess(); });
}

}  // namespace kelvora
