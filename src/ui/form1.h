#pragma once

// The main window: the two paths a run needs, a file picker for each, the run and exit buttons,
// and the status box where a run prints its completion lines. Every control carries its own name
// as objectName, and is laid out in twips (1/1440 inch) converted at the screen's logical DPI.
//
// A run executes synchronously inside the click on "実行"; its messages and its question come
// through the injected Dialogs. After a finished run the votes are checked; when some need a
// look, a fourth status line says how many, and 表示 → 検票 lists them.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "check/findings.h"
#include "run/run_result.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace kelvora {

class CheckWindow;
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
  // Above the client area, which holds the controls above at their places.
  QMenuBar* MenuBar1;
  QAction* MenuCheck;  // 表示 → 検票: the findings of the last finished run

 private:
  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void CommandExecute_Click();
  void Command3_Click();
  void MenuCheck_Click();
  void AddMenuBar();
  void ShowCheck(const RunResult& result);
  void PickFile(QLineEdit* box);
  // A rectangle given in twips, in pixels at this screen's logical DPI.
  QRect Twips(int left, int top, int width, int height) const;

  Dialogs& dialogs_;
  TextFiles& files_;
  std::function<void()> exitProcess_;
  QString lastPicked_;  // the next pick starts from the file chosen last, for either box
  std::vector<check::Finding> findings_;  // of the last finished run
  CheckWindow* checkWindow_ = nullptr;    // made when first opened
};

}  // namespace kelvora
