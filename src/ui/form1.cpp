#include "ui/form1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "check/check_run.h"
#include "platform/default_paths.h"
#include "run/run.h"
#include "ui/check_window.h"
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

  Label1 = Named(new QLabel(QStringLiteral("Input file"), this), "Label1");
  TextInput = Named(new QLineEdit(this), "TextInput");
  Command1 = Named(new QPushButton(QStringLiteral("選択"), this), "Command1");
  Label2 = Named(new QLabel(QStringLiteral("Output file"), this), "Label2");
  TextOutput = Named(new QLineEdit(this), "TextOutput");
  Command2 = Named(new QPushButton(QStringLiteral("選択"), this), "Command2");
  CommandExecute = Named(new QPushButton(QStringLiteral("実行"), this), "CommandExecute");
  Command3 = Named(new QPushButton(QStringLiteral("終了"), this), "Command3");
  Line1 = Named(new QFrame(this), "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  Picture1 = Named(new StatusBox(this), "Picture1");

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
  setFixedSize(Twips(0, 0, 4665, 4575).size());
  AddMenuBar();

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(CommandExecute, &QPushButton::clicked, this, &Form1::CommandExecute_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

  Form_Load();
}

// The menu bar goes above the client area: the controls move into a client widget below it,
// keeping their geometry, and the window grows by the bar's height.
void Form1::AddMenuBar() {
  MenuBar1 = Named(new QMenuBar(this), "MenuBar1");
  QMenu* view = MenuBar1->addMenu(QStringLiteral("表示(&V)"));
  MenuCheck = view->addAction(QStringLiteral("検票(&K)…"), this, &Form1::MenuCheck_Click);
  MenuCheck->setObjectName(QStringLiteral("MenuCheck"));
  MenuCheck->setEnabled(false);  // until a run has finished

  QWidget* client = Named(new QWidget(this), "ClientArea");
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == MenuBar1 || child == client) continue;
    child->setParent(client);
    child->show();
  }
  const QSize area = size();
  const int bar = MenuBar1->sizeHint().height();
  MenuBar1->setGeometry(0, 0, area.width(), bar);
  client->setGeometry(0, bar, area.width(), area.height());
  setFixedSize(area.width(), area.height() + bar);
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
  RunOptions options;
  options.keepVotes = true;  // the check needs every vote's result
  const RunResult result = Run(TextInput->text().toStdU16String(),
                               TextOutput->text().toStdU16String(), services, files_, options);
  ShowCheck(result);
  QApplication::restoreOverrideCursor();
}

void Form1::ShowCheck(const RunResult& result) {
  const bool finished = result.outcome == RunOutcome::kFinished;
  findings_ =
      finished ? check::CheckRun(result, files_).result.findings : std::vector<check::Finding>();
  MenuCheck->setEnabled(finished);
  if (!findings_.empty()) {
    Picture1->Print(QStringLiteral("確認が必要な票: %1 (表示 → 検票)").arg(findings_.size()));
  }
  if (checkWindow_) checkWindow_->SetFindings(findings_);
}

void Form1::MenuCheck_Click() {
  if (!checkWindow_) checkWindow_ = new CheckWindow(dialogs_, files_, this);
  checkWindow_->SetFindings(findings_);
  checkWindow_->show();
  checkWindow_->raise();
  checkWindow_->activateWindow();
}

void Form1::Command3_Click() {
  exitProcess_();
}

}  // namespace kelvora
