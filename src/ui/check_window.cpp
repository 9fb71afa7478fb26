#include "ui/check_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "chart_qt/qt_text.h"
#include "check/report.h"
#include "platform/text_files.h"
#include "run/messages.h"
#include "ui/dialogs.h"

namespace kelvora {
namespace {

constexpr int kSortRole = Qt::UserRole;
constexpr int kLineColumn = 2;
constexpr int kPostColumn = 5;

// A cell that sorts as a number where it holds one (行, 番号), as text elsewhere.
QStandardItem* Cell(const std::u16string& text, int column) {
  auto* item = new QStandardItem(ToQString(text));
  item->setEditable(false);
  item->setToolTip(item->text());  // the long cells (3番目の欄, 説明) are cut at the column's edge
  if (column == kLineColumn || column == kPostColumn) {
    bool number = false;
    const qlonglong value = item->text().toLongLong(&number);
    item->setData(number ? value : -1, kSortRole);
  } else {
    item->setData(item->text(), kSortRole);
  }
  return item;
}

}  // namespace

CheckWindow::CheckWindow(Dialogs& dialogs, TextFiles& files, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), files_(files) {
  setObjectName(QStringLiteral("CheckWindow"));
  setWindowTitle(QStringLiteral("検票"));
  const QRect screen = this->screen()->availableGeometry();
  resize(std::min(1120, screen.width()), std::min(520, screen.height()));

  KindFilter = new QComboBox(this);
  KindFilter->setObjectName(QStringLiteral("KindFilter"));
  CountLabel = new QLabel(this);
  CountLabel->setObjectName(QStringLiteral("CountLabel"));
  auto* filterLabel = new QLabel(QStringLiteral("種類(&K):"), this);
  filterLabel->setBuddy(KindFilter);

  model_ = new QStandardItemModel(this);
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(kSortRole);
  proxy_->setFilterKeyColumn(0);
  FindingList = new QTableView(this);
  FindingList->setObjectName(QStringLiteral("FindingList"));
  FindingList->setModel(proxy_);
  FindingList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FindingList->verticalHeader()->hide();
  FindingList->horizontalHeader()->setStretchLastSection(true);
  FindingList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // as listed
  FindingList->setSortingEnabled(true);
  FindingList->setWordWrap(false);
  FindingList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  auto* buttons = new QDialogButtonBox(this);
  SaveButton = buttons->addButton(QStringLiteral("保存(&S)…"), QDialogButtonBox::ActionRole);
  buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));

  auto* top = new QHBoxLayout;
  top->addWidget(filterLabel);
  top->addWidget(KindFilter);
  top->addStretch();
  top->addWidget(CountLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FindingList);
  layout->addWidget(buttons);

  connect(KindFilter, &QComboBox::currentIndexChanged, this, &CheckWindow::FilterChanged);
  connect(SaveButton, &QPushButton::clicked, this, &CheckWindow::Save);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  SetFindings({});
}

void CheckWindow::SetFindings(std::vector<check::Finding> findings) {
  findings_ = std::move(findings);
  const check::Table table = check::FindingTable(findings_);
  model_->clear();
  QStringList header;
  for (const std::u16string& title : table.front()) header.append(ToQString(title));
  model_->setHorizontalHeaderLabels(header);
  for (std::size_t r = 1; r < table.size(); ++r) {
    QList<QStandardItem*> row;
    for (std::size_t c = 0; c < table[r].size(); ++c) {
      row.append(Cell(table[r][c], static_cast<int>(c)));
    }
    row.front()->setData(static_cast<qlonglong>(r - 1), Qt::UserRole + 1);  // index in findings_
    model_->appendRow(row);
  }
  FindingList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  proxy_->sort(-1);

  // "すべて" and each kind that has findings, with its count.
  const QSignalBlocker blocker(KindFilter);
  KindFilter->clear();
  KindFilter->addItem(QStringLiteral("すべて (%1)").arg(findings_.size()), QString());
  for (std::size_t k = 0; k < check::kKindCount; ++k) {
    const auto kind = static_cast<check::Kind>(k);
    const std::size_t count = check::CountOf(findings_, kind);
    if (count == 0) continue;
    const QString name = ToQString(check::KindName(kind));
    KindFilter->addItem(QStringLiteral("%1 (%2)").arg(name).arg(count), name);
  }
  FindingList->resizeColumnsToContents();
  FilterChanged();
}

void CheckWindow::FilterChanged() {
  const QString kind = KindFilter->currentData().toString();
  proxy_->setFilterRegularExpression(kind.isEmpty() ? QRegularExpression()
                                                    : QRegularExpression(QStringLiteral("^%1$").arg(
                                                          QRegularExpression::escape(kind))));
  CountLabel->setText(
      findings_.empty()
          ? QStringLiteral("確認が必要な票はありません")
          : QStringLiteral("%1 / %2 件").arg(proxy_->rowCount()).arg(findings_.size()));
  SaveButton->setEnabled(proxy_->rowCount() > 0);
}

void CheckWindow::Save() {
  const QStringList filters = {QStringLiteral("タブ区切りテキスト (*.tsv *.txt)"),
                               QStringLiteral("すべてのファイル (*.*)")};
  const std::optional<SaveChoice> choice = dialogs_.SaveFile(this, lastSaved_, filters, filters[0]);
  if (!choice) return;
  const QString* path = &choice->file;
  lastSaved_ = *path;
  std::vector<check::Finding> shown;
  for (int r = 0; r < proxy_->rowCount(); ++r) {
    const qlonglong index = proxy_->index(r, 0).data(Qt::UserRole + 1).toLongLong();
    shown.push_back(findings_[static_cast<std::size_t>(index)]);
  }
  const std::u16string target = path->toStdU16String();
  FileResult why;
  std::unique_ptr<TextWriter> writer = files_.CreateTextFile(target, why);
  if (writer) {
    check::WriteTsv(check::FindingTable(shown), *writer);
    why = writer->Commit();
    if (why) return;
  }
  dialogs_.Message(this, QStringLiteral("検票の表を書き込めません\nファイル: ") + *path +
                             ToQString(messages::ReasonLine(why)));
}

}  // namespace kelvora
