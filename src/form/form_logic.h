#pragma once

// What the main window does, the same under every toolkit: fills the path boxes with the
// defaults in the current directory, lets the user pick a file for either box (the dialog
// starts from the file picked last, for either box; Cancel keeps the box), runs with the two
// paths on the window's thread under the wait cursor, and ends the process.
//
//   FormLogic logic(view, files);
//   logic.Load();                      // once, when the window is created
//   logic.Pick(PathBox::kInput);       // on "選択"
//   logic.Execute();                   // on "実行"
//   logic.About();                     // on ヘルプ → バージョン情報

#include <array>
#include <string>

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
  // The run's result, for what the window shows of it afterwards (its chart, its check).
  RunResult Execute(RunOptions options = {});
  void About();  // the program's name and version in a message box
  void Exit();

 private:
  FormView& view_;
  TextFiles& files_;
  std::u16string lastPicked_;
};

}  // namespace kelvora
