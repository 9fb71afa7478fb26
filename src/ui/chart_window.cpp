#include "ui/chart_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chart/chart_files.h"
#include "chart/ranking.h"
#include "chart/svg_writer.h"
#include "chart/table_messages.h"
#include "chart_qt/chart_painter.h"
#include "chart_qt/qt_text.h"
#include "platform/decimal_text.h"
#include "ui/chart_view.h"
#include "ui/dialogs.h"

namespace kelvora {
namespace {

constexpr int kSavedWidth = 1200;
constexpr int kSavedHeight = 800;
constexpr int kCharacterRole = Qt::UserRole;

const QString kPngFilter = QStringLiteral("PNG 画像 (*.png)");
const QString kSvgFilter = QStringLiteral("SVG 画像 (*.svg)");

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

ChartWindow::ChartWindow(Dialogs& dialogs, ChartFiles& files, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), files_(files) {
  setObjectName(QStringLiteral("ChartWindow"));
  View = new ChartView(this);
  SaveButton = Named(new QPushButton(QStringLiteral("画像を保存…"), this), "SaveButton");
  CopyButton = Named(new QPushButton(QStringLiteral("コピー"), this), "CopyButton");
  CopyRankingButton =
      Named(new QPushButton(QStringLiteral("順位をコピー"), this), "CopyRankingButton");
  TopCount = Named(new QSpinBox(this), "TopCount");
  Characters = Named(new QListWidget(this), "Characters");
  SaveButton->setShortcut(QKeySequence::Save);
  CopyButton->setShortcut(QKeySequence::Copy);
  View->setAccessibleName(QStringLiteral("グラフ"));
  Characters->setAccessibleName(QStringLiteral("表示するキャラクター"));
  Characters->setMinimumWidth(180);
  Characters->setMaximumWidth(260);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SaveButton);
  buttons->addWidget(CopyButton);
  buttons->addWidget(CopyRankingButton);
  buttons->addStretch();
  auto* topLabel = new QLabel(QStringLiteral("上位の人数(&N)"), this);
  topLabel->setBuddy(TopCount);
  buttons->addWidget(topLabel);
  buttons->addWidget(TopCount);
  auto* body = new QHBoxLayout;
  body->addWidget(View, 1);
  body->addWidget(Characters);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(body, 1);

  connect(SaveButton, &QPushButton::clicked, this, &ChartWindow::Save);
  connect(CopyButton, &QPushButton::clicked, this, &ChartWindow::CopyImage);
  connect(CopyRankingButton, &QPushButton::clicked, this, &ChartWindow::CopyRanking);
  connect(TopCount, &QSpinBox::valueChanged, this, &ChartWindow::TopChanged);
  connect(Characters, &QListWidget::itemChanged, this, &ChartWindow::CheckChanged);
  resize(980, 600);
}

void ChartWindow::SetTable(ChartTable table, const QString& suggestedFile) {
  table_ = std::move(table);
  suggestedFile_ = suggestedFile;
  setWindowTitle(QStringLiteral("グラフ - ") + ToQString(table_.title));
  {
    const QSignalBlocker blockList(Characters);
    Characters->clear();
    for (const RankedCharacter& entry : Rank(table_)) {
      auto* item = new QListWidgetItem(
          ToQString(ToDecimal(entry.rank) + u"位 " + table_.names[entry.character] + u" (" +
                    ToDecimal(entry.votes) + u"票)"),
          Characters);
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
      item->setData(kCharacterRole, static_cast<qulonglong>(entry.character));
      item->setCheckState(Qt::Unchecked);
    }
  }
  const int count = static_cast<int>(table_.names.size());
  const QSignalBlocker blockSpin(TopCount);
  TopCount->setRange(count == 0 ? 0 : 1, count);
  TopCount->setValue(std::min(count, 10));
  TopChanged(TopCount->value());
}

ChartOptions ChartWindow::SavedOptions() const {
  ChartOptions options;
  options.width = kSavedWidth;
  options.height = kSavedHeight;
  std::vector<std::size_t> chosen;
  for (int row = 0; row < Characters->count(); ++row) {
    const QListWidgetItem* item = Characters->item(row);
    if (item->checkState() == Qt::Checked) {
      chosen.push_back(static_cast<std::size_t>(item->data(kCharacterRole).toULongLong()));
    }
  }
  options.characters = std::move(chosen);
  return options;
}

void ChartWindow::TopChanged(int count) {
  {
    const QSignalBlocker block(Characters);
    for (int row = 0; row < Characters->count(); ++row) {
      Characters->item(row)->setCheckState(row < count ? Qt::Checked : Qt::Unchecked);
    }
  }
  Redraw();
}

void ChartWindow::CheckChanged() {
  // The count follows the ticks when they are exactly the top ones.
  int ticked = 0;
  bool topOnly = true;
  for (int row = 0; row < Characters->count(); ++row) {
    const bool checked = Characters->item(row)->checkState() == Qt::Checked;
    if (checked && row != ticked) topOnly = false;
    if (checked) ++ticked;
  }
  if (topOnly && ticked > 0) {
    const QSignalBlocker block(TopCount);
    TopCount->setValue(ticked);
  }
  Redraw();
}

void ChartWindow::Redraw() {
  ChartOptions options = SavedOptions();
  View->SetChart(&table_, options);
}

void ChartWindow::Save() {
  const QString start = suggestedFile_;
  std::optional<SaveChoice> choice =
      dialogs_.SaveFile(this, start, {kPngFilter, kSvgFilter}, kPngFilter);
  if (!choice) return;
  const bool svg = choice->filter == kSvgFilter;
  QString file = choice->file;
  const QString ending = svg ? QStringLiteral(".svg") : QStringLiteral(".png");
  if (!file.endsWith(ending, Qt::CaseInsensitive)) file += ending;
  suggestedFile_ = file;

  const DisplayList list = LayoutChart(table_, SavedOptions()).display;
  const std::optional<std::string> bytes = svg ? WriteSvg(list) : EncodePng(RenderChart(list));
  FileResult written;
  if (bytes) written = files_.Replace(file.toStdU16String(), *bytes);
  if (!bytes || !written) {
    dialogs_.Message(this, ToQString(messages::CannotWriteChart(file.toStdU16String(), written)));
  }
}

void ChartWindow::CopyImage() {
  QGuiApplication::clipboard()->setImage(RenderChart(LayoutChart(table_, SavedOptions()).display));
}

void ChartWindow::CopyRanking() {
  QString text;
  for (const std::u16string& line : RankingLines(table_)) text += ToQString(line) + u'\n';
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace kelvora
