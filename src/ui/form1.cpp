#include "ui/form1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialogs.h"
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
      exitProcess_(exitProcess ? std::move(exitProcess) : [] { QCoreApplication::exit(0); }),
      logic_(*this, files) {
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

  connect(Command1, &QPushButton::clicked, this, [this] { logic_.Pick(PathBox::kInput); });
  connect(Command2, &QPushButton::clicked, this, [this] { logic_.Pick(PathBox::kOutput); });
  connect(CommandExecute, &QPushButton::clicked, this, [this] { logic_.Execute(); });
  connect(Command3, &QPushButton::clicked, this, [this] { logic_.Exit(); });

  logic_.Load();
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

void Form1::ExitProcess() {
  exitProcess_();
}

}  // namespace kelvora
