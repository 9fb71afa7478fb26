#include "ui/form1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "chart/table_of_run.h"
#include "chart/table_reader.h"
#include "platform/default_paths.h"
#include "run/run.h"
#include "ui/chart_window.h"
#include "ui/dialogs.h"
#include "ui/form_services.h"
#include "ui/qt_text.h"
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
      files_(files),
      exitProcess_(exitProcess ? std::move(exitProcess) : [] { QCoreApplication::exit(0); }) {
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

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(CommandExecute, &QPushButton::clicked, this, &Form1::CommandExecute_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

  Form_Load();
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
}

QRect Form1::Twips(int left, int top, int width, int height) const {
  const int dpiX = logicalDpiX();
  const int dpiY = logicalDpiY();
  auto x = [&](int twips) { return (twips * dpiX + kTwipsPerInch / 2) / kTwipsPerInch; };
  auto y = [&](int twips) { return (twips * dpiY + kTwipsPerInch / 2) / kTwipsPerInch; };
  return QRect(x(left), y(top), x(width), y(height));
}

void Form1::Form_Load() {
  const std::u16string directory = CurrentDirectory();
  TextInput->setText(ToQString(DefaultInputPath(directory)));
  TextOutput->setText(ToQString(DefaultOutputPath(directory)));
}

void Form1::Command1_Click() {
  PickFile(TextInput);
}

void Form1::Command2_Click() {
  PickFile(TextOutput);
}

void Form1::PickFile(QLineEdit* box) {
  const QStringList filters = {QStringLiteral("すべてのファイル (*.*)"),
                               QStringLiteral("テキスト ファイル (*.txt)")};
  std::optional<QString> file = dialogs_.OpenFile(this, lastPicked_, filters, filters[1]);
  if (!file) return;  // cancelled: the box keeps its text
  lastPicked_ = *file;
  box->setText(*file);
}

void Form1::CommandExecute_Click() {
  FormServices services(this, Picture1, dialogs_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::u16string input = TextInput->text().toStdU16String();
  const std::u16string output = TextOutput->text().toStdU16String();
  if (Run(input, output, services, files_) == RunOutcome::kFinished) {
    std::u16string message;
    lastRun_ = TableOfRun(input, output, files_, message);
    lastRunTable_ = TextOutput->text();
  }
  QApplication::restoreOverrideCursor();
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

void Form1::Command3_Click() {
  exitProcess_();
}

}  // namespace kelvora
