#pragma once

// What the main window does, the same under every toolkit: fills the path boxes with the
// defaults in the current directory, lets the user pick a file for either box (the dialog
// starts from the file picked last, for either box; Cancel keeps the box), runs with the two
// paths on the window's thread under the wait cursor, keeps the last finished run for its
// chart and its check (検票 is greyed until a run has finished, and again after one that
// stopped), charts the last run or the table in the Output file box or any table opened, opens
// the extraction dialog, and ends the process. Every event is behind the exception barrier.
//
//   FormLogic logic(view, files);
//   logic.Load();                      // once, when the window is created
//   logic.Pick(PathBox::kInput);       // on "選択"
//   logic.Execute();                   // on "実行"
//   logic.ViewChart();                 // on 表示 → グラフ; ViewCheck, OpenTable, Extract, About

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_table.h"
#include "check/findings.h"
#include "form/form_view.h"
#include "run/run.h"

namespace kelvora {

class TextFiles;

// The dialog's choices: all files, then text files, which is preselected.
inline constexpr std::array<FileFilter, 2> kPickFilters = {{
    {u"すべてのファイル (*.*)", u"*.*"},
    {u"テキスト ファイル (*.txt)", u"*.txt"},
}};
inline constexpr std::size_t kPreselectedFilter = 1;
// 表を開く…: text files first, preselected.
inline constexpr const auto& kTableFilters = kTextFilesFirst;

// Where a table's chart is saved by default: beside it, under its name with ".png".
std::u16string PictureBeside(std::u16string_view table);

class FormLogic {
 public:
  FormLogic(FormView& view, TextFiles& files) : view_(view), files_(files) {}

  void Load();
  void Pick(PathBox box);
  // Runs, and checks the votes of a finished run: when some need a look, a fourth status line
  // says how many. The result is the run's (stopped when the barrier caught a failure).
  RunResult Execute(RunOptions options = {});
  void OpenTable();  // ファイル → 表を開く…: any table's chart
  void ViewChart();  // 表示 → グラフ: the last finished run's, else the Output file box's table
  void ViewCheck();  // 表示 → 検票
  void Extract();  // ファイル → 票の抽出…: the generated file goes into the Input file box
  // The findings of the last finished run's check; empty before the first.
  const std::vector<check::Finding>& Findings() const { return findings_; }
  void About();  // the program's name and version in a message box
  void Exit();

 private:
  RunResult ExecuteNow(RunOptions options);
  void ChartOfFile(std::u16string_view table);

  FormView& view_;
  TextFiles& files_;
  std::u16string lastPicked_;
  std::vector<check::Finding> findings_;
  std::optional<ChartTable> lastRun_;  // the last finished run's table
  std::u16string lastRunTable_;        // and where it was written
};

}  // namespace kelvora
