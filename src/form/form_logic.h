#pragma once

// What the main window does, the same under every toolkit: fills the path boxes with the
// defaults in the current directory, lets the user pick a file for either box (the dialog
// starts from the file picked last, for either box; Cancel keeps the box), runs with the two
// paths on the window's thread under the wait cursor, and ends the process.
//
//   FormLogic logic(view, files);
//   logic.Load();                      // once, when the window is created
//   logic.Pick(PathBox::kInput);       // on "選択"
//   logic.Execute();                   // on "実行"; then logic.Findings() for 表示 → 検票
//   logic.About();                     // on ヘルプ → バージョン情報

#include <array>
#include <string>
#include <vector>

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

class FormLogic {
 public:
  FormLogic(FormView& view, TextFiles& files) : view_(view), files_(files) {}

  void Load();
  void Pick(PathBox box);
  // Runs, and checks the votes of a finished run: when some need a look, a fourth status line
  // says how many. The run's result is for what the window shows of it afterwards (its chart).
  RunResult Execute(RunOptions options = {});
  // The findings of the last finished run's check; empty before the first.
  const std::vector<check::Finding>& Findings() const { return findings_; }
  void About();  // the program's name and version in a message box
  void Exit();

 private:
  FormView& view_;
  TextFiles& files_;
  std::u16string lastPicked_;
  std::vector<check::Finding> findings_;
};

}  // namespace kelvora
