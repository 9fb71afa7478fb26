#include "form/form_logic.h"

#include "check/check_run.h"
#include "kelvora_version.h"
#include "platform/decimal_text.h"
#include "platform/default_paths.h"
#include "platform/window_services.h"

namespace kelvora {
namespace {

// The run's window services on the view. A box the run shows gets the normal cursor while it
// waits for the user, and the wait cursor comes back after it.
class ViewServices : public WindowServices {
 public:
  explicit ViewServices(FormView& view) : view_(view) {}

  void ClearStatus() override { view_.ClearStatus(); }
  void PrintLine(std::u16string_view text) override { view_.PrintLine(text); }
  void ShowMessage(std::u16string_view text) override {
    view_.SetBusy(false);
    view_.Message(text);
    view_.SetBusy(true);
  }
  bool AskOkCancel(std::u16string_view text) override {
    view_.SetBusy(false);
    const bool ok = view_.Question(text);
    view_.SetBusy(true);
    return ok;
  }

 private:
  FormView& view_;
};

// Ends the wait cursor however the run leaves.
class BusyScope {
 public:
  explicit BusyScope(FormView& view) : view_(view) { view_.SetBusy(true); }
  ~BusyScope() { view_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  FormView& view_;
};

}  // namespace

void FormLogic::Load() {
  const std::u16string directory = CurrentDirectory();
  view_.SetPathText(PathBox::kInput, DefaultInputPath(directory));
  view_.SetPathText(PathBox::kOutput, DefaultOutputPath(directory));
}

void FormLogic::About() {
  view_.Message(u"Kelvora バージョン " KELVORA_VERSION);
}

void FormLogic::Pick(PathBox box) {
  std::optional<std::u16string> file =
      view_.OpenFile(lastPicked_, kPickFilters, kPreselectedFilter);
  if (!file) return;  // cancelled: the box keeps its text
  lastPicked_ = *file;
  view_.SetPathText(box, *file);
}

RunResult FormLogic::Execute(RunOptions options) {
  const std::u16string input = view_.PathText(PathBox::kInput);
  const std::u16string output = view_.PathText(PathBox::kOutput);
  ViewServices services(view_);
  BusyScope busy(view_);
  options.keepVotes = true;  // the check needs every vote's result
  RunResult run = Run(input, output, services, files_, options);
  const bool finished = run.outcome == RunOutcome::kFinished;
  findings_ =
      finished ? check::CheckRun(run, files_).result.findings : std::vector<check::Finding>();
  if (std::optional<std::u16string> line = check::StatusLine(findings_)) view_.PrintLine(*line);
  return run;
}

void FormLogic::Exit() {
  view_.ExitProcess();
}

}  // namespace kelvora
