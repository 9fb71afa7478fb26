/*
 * Creates the main window and links it to its logic. The constructor builds the menu bar and the
 * controls, places them in pixels converted from twips, connects the clicks to logic_ and lets the
 * logic load last. From then on control goes from a click or menu action to logic_, which reads
 * paths, prints lines, asks questions and opens the other windows through the FormView overrides
 * here. The chart and check windows are made once and reused, while the extraction dialog lives
 * for a single call.
 */
#include "ui/form1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "chart_qt/qt_text.h"
#include "form/captions.h"
#include "ui/chart_window.h"
#include "ui/check_window.h"
#include "ui/dialogs.h"
#include "ui/extract_dialog.h"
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

// An empty exitProcess is replaced here by one that leaves the event loop with status 0, so
// ExitProcess can call it unchecked. logic_ gets this window as its view before the controls,
// waitCursor_ and chartFiles_ exist, so the view methods are usable only once the body has made
// the controls.
Form1::Form1(Dialogs& dialogs, TextFiles& files, std::function<void()> exitProcess, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      exitProcess_(exitProcess ? std::move(exitProcess) : [] { QCoreApplication::exit(0); }),
      files_(files),
      logic_(*this, files) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Kelvora"));
  // Comes first because the height of the filled bar sets where the client area starts and how
  // tall the window is.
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
  // The rectangle from Twips has height 0 and would show nothing, so the frame takes 3 pixels
  // around it: at 96 DPI 2160 twips are pixel 144, and the frame covers 143 to 145.
  Line1->setGeometry(line.left(), line.top() - 1, line.width(), 3);
  Picture1->setGeometry(Twips(120, 2280, 4455, 2175));
  const QSize clientSize = Twips(0, 0, 4665, 4575).size();
  const int barHeight = MenuBar->sizeHint().height();
  MenuBar->setGeometry(0, 0, clientSize.width(), barHeight);
  client->setGeometry(0, barHeight, clientSize.width(), clientSize.height());
  // At 96 DPI the client area is 311 by 305 pixels, and the bar height comes on top. The size is
  // fixed, as no layout would move the controls.
  setFixedSize(clientSize + QSize(0, barHeight));

  connect(Command1, &QPushButton::clicked, this, [this] { logic_.Pick(PathBox::kInput); });
  connect(Command2, &QPushButton::clicked, this, [this] { logic_.Pick(PathBox::kOutput); });
  connect(CommandExecute, &QPushButton::clicked, this, [this] { logic_.Execute(); });
  connect(Command3, &QPushButton::clicked, this, [this] { logic_.Exit(); });

  // Has to stay last: the view methods the logic works through use the controls and MenuCheck made
  // above.
  logic_.Load();
}

// The menu bar, above the client area; every command goes to the logic.
void Form1::CreateMenuBar() {
  MenuBar = Named(new QMenuBar(this), "MenuBar");
  // The returned action is kept just for MenuCheck, which SetCheckEnabled needs later.
  auto add = [this](QMenu* menu, std::u16string_view caption, const char* name, auto handler) {
    QAction* action = menu->addAction(ToQString(caption), this, handler);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  FileMenu = MenuBar->addMenu(ToQString(captions::kFileMenu));
  add(FileMenu, captions::kOpenTable, "ActionOpenTable", [this] { logic_.OpenTable(); });
  add(FileMenu, captions::kExtract, "ActionExtract", [this] { logic_.Extract(); });
  ViewMenu = MenuBar->addMenu(ToQString(captions::kViewMenu));
  add(ViewMenu, captions::kChart, "ActionChart", [this] { logic_.ViewChart(); });
  MenuCheck = add(ViewMenu, captions::kCheck, "MenuCheck", [this] { logic_.ViewCheck(); });
  HelpMenu = MenuBar->addMenu(ToQString(captions::kHelpMenu));
  add(HelpMenu, captions::kAbout, "ActionAbout", [this] { logic_.About(); });
}

QRect Form1::Twips(int left, int top, int width, int height) const {
  const int dpiX = logicalDpiX();
  const int dpiY = logicalDpiY();
  // Adding half the divisor rounds halves up for the non-negative values used here: at 120 DPI 270
  // twips are 22.5 pixels, and (32400 + 720) / 1440 gives 23. Position and size are rounded
  // separately.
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
  return dialogs_.OpenFile(this, startFile, filters, preselected);
}

void Form1::Message(std::u16string_view text) {
  dialogs_.Message(this, text);
}

bool Form1::Question(std::u16string_view text) {
  return dialogs_.Question(this, text);
}

void Form1::SetBusy(bool busy) {
  waitCursor_.Set(busy);
}

void Form1::SetCheckEnabled(bool enabled) {
  MenuCheck->setEnabled(enabled);
}

void Form1::ShowChart(const ChartTable& table, std::u16string_view suggestedFile) {
  // Made on the first call; later calls give the same window a new table, and raise and
  // activateWindow bring it forward if it is open behind others.
  if (!Chart) Chart = new ChartWindow(dialogs_, chartFiles_, this);
  Chart->SetTable(table, ToQString(suggestedFile));
  Chart->show();
  Chart->raise();
  Chart->activateWindow();
}

void Form1::ShowCheck(const std::vector<check::Finding>& findings) {
  if (!Check) Check = new CheckWindow(dialogs_, files_, this);
  Check->SetFindings(findings);
  Check->show();
  Check->raise();
  Check->activateWindow();
}

void Form1::UpdateCheck(const std::vector<check::Finding>& findings) {
  // Before the first ShowCheck there is no window to refresh and the call does nothing; ShowCheck
  // passes the findings itself.
  if (Check) Check->SetFindings(findings);
}

std::optional<std::u16string> Form1::RunExtraction(std::u16string_view skeleton,
                                                   std::u16string_view output) {
  // Extraction is read at each call, so a replacement set on the public member takes effect with
  // the next dialog. exec blocks until the dialog closes, and the result is copied out before the
  // local dialog is destroyed.
  ExtractDialog dialog(dialogs_, files_, Extraction, this);
  dialog.Load(skeleton, output);
  dialog.exec();
  return dialog.Generated();
}

void Form1::ExitProcess() {
  exitProcess_();
}

}  // namespace kelvora
