#pragma once

// The main window: the two paths a run needs, a file picker for each, the run and exit buttons,
// and the status box where a run prints its completion lines. Every control carries its own name
// as objectName, and is laid out in twips (1/1440 inch) converted at the screen's logical DPI,
// in the client area below the menu bar (ファイル → 表を開く… and
// 票の抽出…, 表示 → グラフ and 検票, ヘルプ → バージョン情報).
//
// What the window does lives in FormLogic; the window only creates its controls, binds them and
// shows them to the logic as a FormView. A run executes synchronously inside the click on "実行";
// its messages and its question come through the injected Dialogs.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "chart/chart_files.h"
#include "chart/chart_table.h"
#include "form/extract_presenter.h"
#include "form/form_logic.h"
#include "form/form_view.h"
#include "ui/wait_cursor.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace kelvora {

class ChartWindow;
class CheckWindow;
class Dialogs;
class StatusBox;
class TextFiles;

class Form1 : public QWidget, private FormView {
  Q_OBJECT

 public:
  // `exitProcess` ends the process when "終了" is pressed; by default the application quits.
  Form1(Dialogs& dialogs, TextFiles& files, std::function<void()> exitProcess = {},
        QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* TextInput;
  QPushButton* Command1;
  QLabel* Label2;
  QLineEdit* TextOutput;
  QPushButton* Command2;
  QPushButton* CommandExecute;
  QPushButton* Command3;
  QFrame* Line1;
  StatusBox* Picture1;
  QMenuBar* MenuBar;
  QMenu* FileMenu;
  QMenu* ViewMenu;
  QMenu* HelpMenu;
  QAction* MenuCheck;            // 表示 → 検票: the findings of the last finished run
  ChartWindow* Chart = nullptr;  // made when first opened
  CheckWindow* Check = nullptr;  // made when first opened
  // What the extraction dialog runs; extract::Extract unless a test gives another.
  ExtractPresenter::Extraction Extraction = extract::Extract;

 private:
  std::u16string PathText(PathBox box) const override;
  void SetPathText(PathBox box, std::u16string_view text) override;
  void ClearStatus() override;
  void PrintLine(std::u16string_view text) override;
  void SetCheckEnabled(bool enabled) override;
  void ShowChart(const ChartTable& table, std::u16string_view suggestedFile) override;
  void ShowCheck(const std::vector<check::Finding>& findings) override;
  void UpdateCheck(const std::vector<check::Finding>& findings) override;
  std::optional<std::u16string> RunExtraction(std::u16string_view skeleton,
                                              std::u16string_view output) override;
  std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override;
  void Message(std::u16string_view text) override;
  bool Question(std::u16string_view text) override;
  void SetBusy(bool busy) override;
  void ExitProcess() override;

  QLineEdit* Box(PathBox box) const { return box == PathBox::kInput ? TextInput : TextOutput; }

  void CreateMenuBar();
  // A rectangle given in twips, in pixels at this screen's logical DPI.
  QRect Twips(int left, int top, int width, int height) const;

  Dialogs& dialogs_;
  std::function<void()> exitProcess_;
  TextFiles& files_;
  FormLogic logic_;
  WaitCursor waitCursor_;
  NativeChartFiles chartFiles_{files_};  // kept off the files the run read
};

}  // namespace kelvora
