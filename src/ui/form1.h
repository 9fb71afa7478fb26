#pragma once

// The main window: the two paths a run needs, a file picker for each, the run and exit buttons,
// and the status box where a run prints its completion lines. Every control carries its own name
// as objectName, and is laid out in twips (1/1440 inch) converted at the screen's logical DPI,
// in the client area below the menu bar (ファイル → 表を開く…, 表示 → グラフ).
//
// A run executes synchronously inside the click on "実行"; its messages and its question come
// through the injected Dialogs.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "chart/chart_files.h"
#include "chart/chart_table.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace kelvora {

class ChartWindow;
class Dialogs;
class StatusBox;
class TextFiles;

class Form1 : public QWidget {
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
  ChartWindow* Chart = nullptr;  // made when first opened

 private:
  void CreateMenuBar();
  void OpenTable_Click();
  void ViewChart_Click();
  void ShowChart(ChartTable table, const QString& tablePath);
  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void CommandExecute_Click();
  void Command3_Click();
  void PickFile(QLineEdit* box);
  // A rectangle given in twips, in pixels at this screen's logical DPI.
  QRect Twips(int left, int top, int width, int height) const;

  Dialogs& dialogs_;
  TextFiles& files_;
  std::function<void()> exitProcess_;
  QString lastPicked_;  // the next pick starts from the file chosen last, for either box
  std::optional<ChartTable> lastRun_;  // the last finished run's table, for 表示 → グラフ
  QString lastRunTable_;
  NativeChartFiles chartFiles_;
};

}  // namespace kelvora
