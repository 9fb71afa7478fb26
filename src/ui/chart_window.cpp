/*
 * Turns clicks, shortcuts and edits in the window's controls into calls on the presenter, and
 * carries out what the presenter asks through the ChartWindowView overrides. The setters for the
 * list and the count block that control's signals, so that a change made from code does not come
 * back as if the user had made it. Pictures arrive as display lists and are rendered to an image
 * here, for PNG bytes or for the clipboard. Dialogs open with this window as their parent.
 */
#include "ui/chart_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chart_qt/chart_painter.h"
#include "chart_qt/qt_text.h"
#include "form/captions.h"
#include "ui/chart_view.h"
#include "ui/dialogs.h"

namespace kelvora {
namespace {

// Gives the widget back with its own type, so that creating, naming and storing it fit in one
// statement.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// The initializer list runs before the body, so presenter_ is built while the control pointers are
// still unset: its constructor must not call a view method that uses them. Qt::Window keeps this a
// window of its own even when it has a parent.
ChartWindow::ChartWindow(Dialogs& dialogs, ChartFiles& files, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), presenter_(*this, files) {
  setObjectName(QStringLiteral("ChartWindow"));
  View = new ChartView(this);
  SaveButton = Named(new QPushButton(ToQString(captions::kSavePicture), this), "SaveButton");
  CopyButton = Named(new QPushButton(ToQString(captions::kCopyPicture), this), "CopyButton");
  CopyRankingButton =
      Named(new QPushButton(ToQString(captions::kCopyRanking), this), "CopyRankingButton");
  TopCount = Named(new QSpinBox(this), "TopCount");
  Characters = Named(new QListWidget(this), "Characters");
  // Ctrl+S and Ctrl+C besides the buttons' own Alt keys.
  connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
          [this] { presenter_.Save(); });
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
          [this] { presenter_.CopyPicture(); });
  View->setAccessibleName(QStringLiteral("グラフ"));
  Characters->setAccessibleName(QStringLiteral("表示するキャラクター"));
  Characters->setMinimumWidth(180);
  Characters->setMaximumWidth(260);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SaveButton);
  buttons->addWidget(CopyButton);
  buttons->addWidget(CopyRankingButton);
  buttons->addStretch();
  auto* topLabel = new QLabel(ToQString(captions::kTopCount), this);
  topLabel->setBuddy(TopCount);
  buttons->addWidget(topLabel);
  buttons->addWidget(TopCount);
  auto* body = new QHBoxLayout;
  body->addWidget(View, 1);
  body->addWidget(Characters);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(body, 1);

  connect(SaveButton, &QPushButton::clicked, this, [this] { presenter_.Save(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { presenter_.CopyPicture(); });
  connect(CopyRankingButton, &QPushButton::clicked, this, [this] { presenter_.CopyRanking(); });
  connect(TopCount, &QSpinBox::valueChanged, this,
          [this](int count) { presenter_.TopChanged(count); });
  // The row number stands for the character's place in the rows last given to SetCharacters, so
  // the list must keep that order.
  connect(Characters, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    presenter_.TickChanged(static_cast<std::size_t>(Characters->row(item)),
                           item->checkState() == Qt::Checked);
  });
  resize(980, 600);
}

void ChartWindow::SetTable(ChartTable table, const QString& suggestedFile) {
  presenter_.SetTable(std::move(table), suggestedFile.toStdU16String());
}

void ChartWindow::SetTitle(std::u16string_view title) {
  setWindowTitle(ToQString(title));
}

void ChartWindow::SetCharacters(std::span<const std::u16string> rows) {
  // Setting a check state emits itemChanged; unblocked, filling the list would report a tick
  // change for its rows.
  const QSignalBlocker block(Characters);
  Characters->clear();
  for (const std::u16string& text : rows) {
    auto* item = new QListWidgetItem(ToQString(text), Characters);
    // These flags replace the default ones, so a row can be ticked but not selected, edited or
    // dragged.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
  }
}

// `ticked` needs an entry for every row in the list, in the same order; it is indexed without a
// check.
void ChartWindow::SetTicks(const std::vector<bool>& ticked) {
  const QSignalBlocker block(Characters);
  for (int row = 0; row < Characters->count(); ++row) {
    Characters->item(row)->setCheckState(ticked[std::size_t(row)] ? Qt::Checked : Qt::Unchecked);
  }
}

// A new range can move the value by itself: with 10 in the box, a most of 5 makes it 5. The block
// keeps that from reaching TopChanged.
void ChartWindow::SetTopRange(int least, int most) {
  const QSignalBlocker block(TopCount);
  TopCount->setRange(least, most);
}

// The spin box forces the count into its current range, so the range has to be set before a count
// that needs it.
void ChartWindow::SetTop(int count) {
  const QSignalBlocker block(TopCount);
  TopCount->setValue(count);
}

// The view keeps the table's address, not a copy: the table must stay alive and in place until the
// next Draw, since every repaint reads it.
void ChartWindow::Draw(const ChartTable& table, const ChartOptions& options) {
  View->SetChart(&table, options);
}

std::optional<std::string> ChartWindow::EncodePng(const DisplayList& picture) {
  // The qualified name is needed: inside the class, plain EncodePng finds this member and hides
  // the free function.
  return kelvora::EncodePng(RenderChart(picture));
}

void ChartWindow::CopyPicture(const DisplayList& picture) {
  QGuiApplication::clipboard()->setImage(RenderChart(picture));
}

// Every line gets a line feed, the last one too; no lines give an empty text.
void ChartWindow::CopyLines(std::span<const std::u16string> lines) {
  QString text;
  for (const std::u16string& line : lines) text += ToQString(line) + u'\n';
  QGuiApplication::clipboard()->setText(text);
}

std::optional<SaveChoice> ChartWindow::SaveFile(std::u16string_view startFile,
                                                std::span<const FileFilter> filters,
                                                std::size_t preselected) {
  return dialogs_.SaveFile(this, startFile, filters, preselected);
}

void ChartWindow::Message(std::u16string_view text) {
  dialogs_.Message(this, text);
}

}  // namespace kelvora
