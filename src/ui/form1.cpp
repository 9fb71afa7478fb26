#include "ui/form1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "chart/table_of_run.h"
#include "chart/table_reader.h"
#include "chart_qt/qt_text.h"
#include "ui/chart_window.h"
#include "ui/check_window.h"
#include "ui/dialogs.h"
#include "ui/status_box.h"

namespace kelvora {
namespace {

constexpr int kTwipsPerInch = 1440;

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

Form1::Form1(Dialogs& dialogs, TextFiles& files, std::function<void()> exitProcess, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      exitProcess_(exitProcess ? std::move(exitProcess) : [] { QCoreApplication::exit(0); }),
      files_(files),
      logic_(*this, files) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Kelvora"));
  CreateMenuBar();

  // The controls sit in the client area, which starts below the menu bar.
  auto* client = Named(new QWidget(this), "Client");
  Label1 = Named(new QLabel(QStringLiteral("Input file"), client), "Label1");
  TextInput = Named(new QLineEdit(client), "TextInput");
  Command1 = Named(new QPushButton(QStringLiteral("選択"), client), "Command1");
  Label2 = Named(new QLabel(QStringLiteral("Output file"), client), "Label2");
  TextOutput = Named(new QLineEdit(client), "TextOutput");
  Command2 = Named(new QPushButton(QStringLiteral("選択"), client), "Command2");
  CommandExecute = Named(new QPushButton(QStringLiteral("実行"), client), "CommandExecute");
  Command3 = Named(new QPushButton(QStringLiteral("終了"), client), "Command3");
  Line1 = Named(new QFrame(client), "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  Picture1 = Named(new StatusBox(client), "Picture1");

  Label1->setGeometry(Twips(120, 120, 1695, 255));
  TextInput->setGeometry(Twips(120, 360, 3495, 270));
  Command1->setGeometry(Twips(3720, 360, 855, 255));
  Label2->setGeometry(Twips(120, 840, 1815, 255));
  TextOutput->setGeometry(Twips(120, 1080, 3495, 270));
  Command2->setGeometry(Twips(3720, 1080, 855, 255));
  CommandExecute->setGeometry(Twips(480, 1560, 1575, 375));
  Command3->setGeometry(Twips(2520, 1560, 1575, 375));
  // The line runs from (120, 2160) to (4560, 2160); the frame is centred on it.
  QRect line = Twips(120, 2160, 4440, 0);
  Line1->setGeometry(line.left(), line.top() - 1, line.width(), 3);
  Picture1->setGeometry(Twips(120, 2280, 4455, 2175));
  const QSize clientSize = Twips(0, 0, 4665, 4575).size();
  const int barHeight = MenuBar->sizeHint().height();
  MenuBar->setGeometry(0, 0, clientSize.width(), barHeight);
  client->setGeometry(0, barHeight, clientSize.width(), clientSize.height());
  setFixedSize(clientSize + QSize(0, barHeight));

  connect(Command1, &QPushButton::clicked, this, [this] { logic_.Pick(PathBox::kInput); });
  connect(Command2, &QPushButton::clicked, this, [this] { logic_.Pick(PathBox::kOutput); });
  connect(CommandExecute, &QPushButton::clicked, this, &Form1::CommandExecute_Click);
  connect(Command3, &QPushButton::clicked, this, [this] { logic_.Exit(); });

  logic_.Load();
}

// The menu bar, above the client area.
void Form1::CreateMenuBar() {
  MenuBar = Named(new QMenuBar(this), "MenuBar");
  FileMenu = MenuBar->addMenu(QStringLiteral("ファイル"));
  QAction* openTable =
      FileMenu->addAction(QStringLiteral("表を開く…"), this, &Form1::OpenTable_Click);
  openTable->setObjectName(QStringLiteral("ActionOpenTable"));
  ViewMenu = MenuBar->addMenu(QStringLiteral("表示"));
  QAction* chart = ViewMenu->addAction(QStringLiteral("グラフ"), this, &Form1::ViewChart_Click);
  chart->setObjectName(QStringLiteral("ActionChart"));
  MenuCheck = ViewMenu->addAction(QStringLiteral("検票"), this, &Form1::MenuCheck_Click);
  MenuCheck->setObjectName(QStringLiteral("MenuCheck"));
  MenuCheck->setEnabled(false);  // until a run has finished
  HelpMenu = MenuBar->addMenu(QStringLiteral("ヘルプ"));
  QAction* about =
      HelpMenu->addAction(QStringLiteral("バージョン情報"), this, [this] { logic_.About(); });
  about->setObjectName(QStringLiteral("ActionAbout"));
}

QRect Form1::Twips(int left, int top, int width, int height) const {
  const int dpiX = logicalDpiX();
  const int dpiY = logicalDpiY();
  auto x = [&](int twips) { return (twips * dpiX + kTwipsPerInch / 2) / kTwipsPerInch; };
  auto y = [&](int twips) { return (twips * dpiY + kTwipsPerInch / 2) / kTwipsPerInch; };
  return QRect(x(left), y(top), x(width), y(height));
}

std::u16string Form1::PathText(PathBox box) const {
  return Box(box)->text().toStdU16String();
}

void Form1::SetPathText(PathBox box, std::u16string_view text) {
  Box(box)->setText(ToQString(text));
}

void Form1::ClearStatus() {
  Picture1->Clear();
}

void Form1::PrintLine(std::u16string_view text) {
  Picture1->Print(ToQString(text));
}

std::optional<std::u16string> Form1::OpenFile(std::u16string_view startFile,
                                              std::span<const FileFilter> filters,
                                              std::size_t preselected) {
  // Qt reads each choice's pattern from the parentheses in its caption.
  QStringList captions;
  for (const FileFilter& filter : filters) captions.append(ToQString(filter.caption));
  std::optional<QString> file =
      dialogs_.OpenFile(this, ToQString(startFile), captions, captions.value(int(preselected)));
  if (!file) return std::nullopt;
  return file->toStdU16String();
}

void Form1::Message(std::u16string_view text) {
  dialogs_.Message(this, ToQString(text));
}

bool Form1::Question(std::u16string_view text) {
  return dialogs_.Question(this, ToQString(text));
}

void Form1::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void Form1::CommandExecute_Click() {
  const RunResult run = logic_.Execute();
  const bool finished = run.outcome == RunOutcome::kFinished;
  MenuCheck->setEnabled(finished);
  if (Check) Check->SetFindings(logic_.Findings());
  if (!finished) return;
  lastRun_ = TableOfRun(run);
  lastRunTable_ = TextOutput->text();
}

void Form1::MenuCheck_Click() {
  if (!Check) Check = new CheckWindow(dialogs_, files_, this);
  Check->SetFindings(logic_.Findings());
  Check->show();
  Check->raise();
  Check->activateWindow();
}

void Form1::OpenTable_Click() {
  const QStringList filters = {QStringLiteral("テキスト ファイル (*.txt)"),
                               QStringLiteral("すべてのファイル (*.*)")};
  std::optional<QString> file = dialogs_.OpenFile(this, TextOutput->text(), filters, filters[0]);
  if (!file) return;
  TableRead read = ReadTable(file->toStdU16String(), files_);
  if (!read.table) return dialogs_.Message(this, ToQString(read.message));
  ShowChart(std::move(*read.table), *file);
}

// The last finished run's chart; without one, the chart of the table in the Output file box.
void Form1::ViewChart_Click() {
  if (lastRun_) return ShowChart(*lastRun_, lastRunTable_);
  TableRead read = ReadTable(TextOutput->text().toStdU16String(), files_);
  if (!read.table) return dialogs_.Message(this, ToQString(read.message));
  ShowChart(std::move(*read.table), TextOutput->text());
}

void Form1::ShowChart(ChartTable table, const QString& tablePath) {
  if (!Chart) Chart = new ChartWindow(dialogs_, chartFiles_, this);
  // Saving starts beside the table, under its name with the picture's ending.
  QString suggested = tablePath;
  const qsizetype dot = suggested.lastIndexOf(u'.');
  const qsizetype slash = std::max(suggested.lastIndexOf(u'/'), suggested.lastIndexOf(u'\\'));
  if (dot > slash) suggested.truncate(dot);
  Chart->SetTable(std::move(table), suggested + QStringLiteral(".png"));
  Chart->show();
  Chart->raise();
  Chart->activateWindow();
}

void Form1::ExitProcess() {
  exitProcess_();
}

}  // namespace kelvora
