/*
 * Shows findings as a table that can be filtered by kind and sorted by column. The window passes
 * the chosen kind, the clicked column and the save request to the presenter, which answers through
 * the Set methods with the table, the rows to show, the sort mark and the count text. Filtering
 * and sorting are not done by the Qt view or model: SetRows refills the model with the rows it is
 * given, in their order. Columns are known by their number in the table throughout, while the
 * header alone holds the order on screen.
 */
#include "ui/check_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "chart_qt/qt_text.h"
#include "form/captions.h"
#include "ui/dialogs.h"

namespace kelvora {
namespace {

constexpr int kWidestColumn = 360;  // a longer cell is cut, and shown whole in its tooltip

}  // namespace

CheckWindow::CheckWindow(Dialogs& dialogs, TextFiles& files, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), presenter_(*this, files) {
  setObjectName(QStringLiteral("CheckWindow"));
  setWindowTitle(QStringLiteral("検票"));
  // The wished size is cut to the free part of the screen: on one 1024 wide and 700 high the
  // window opens at 1024 by 520.
  const QRect screen = this->screen()->availableGeometry();
  resize(std::min(1120, screen.width()), std::min(520, screen.height()));

  KindFilter = new QComboBox(this);
  KindFilter->setObjectName(QStringLiteral("KindFilter"));
  CountLabel = new QLabel(this);
  CountLabel->setObjectName(QStringLiteral("CountLabel"));
  auto* filterLabel = new QLabel(ToQString(captions::kKind), this);
  filterLabel->setBuddy(KindFilter);

  model_ = new QStandardItemModel(this);
  FindingList = new QTableView(this);
  FindingList->setObjectName(QStringLiteral("FindingList"));
  FindingList->setModel(model_);
  FindingList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FindingList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FindingList->verticalHeader()->hide();
  QHeaderView* header = FindingList->horizontalHeader();
  header->setStretchLastSection(true);
  // Clicks on the header are only reported; the view's own sorting is left off, so the order of
  // the rows stays the presenter's.
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  FindingList->setWordWrap(false);
  FindingList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  auto* buttons = new QDialogButtonBox(this);
  // An ActionRole button leaves the dialog open, while the RejectRole one below raises rejected,
  // which closes it.
  SaveButton = buttons->addButton(ToQString(captions::kSaveReport), QDialogButtonBox::ActionRole);
  buttons->addButton(ToQString(captions::kClose), QDialogButtonBox::RejectRole);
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

  connect(KindFilter, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The combo box gives -1 when nothing is chosen, which as a size_t would be a huge index; it
    // is taken as 0.
    presenter_.KindChosen(static_cast<std::size_t>(std::max(index, 0)));
  });
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int column) { presenter_.ColumnClicked(column); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { presenter_.Save(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Has to come last, as it works on the list, the model and the header made above.
  SetFindings({});
}

void CheckWindow::SetFindings(std::vector<check::Finding> findings) {
  presenter_.SetFindings(std::move(findings));
  // Each column as wide as its cells, up to a limit, once per set of findings.
  FindingList->resizeColumnsToContents();
  // The header's widths are cut after the fit: a column that came out 500 wide is set to 360, one
  // of 200 is left alone.
  QHeaderView* header = FindingList->horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (header->sectionSize(c) > kWidestColumn) header->resizeSection(c, kWidestColumn);
  }
}

void CheckWindow::SetKinds(std::span<const std::u16string> items) {
  // Clearing the box and adding the first item both change the current index; unblocked, each
  // would call KindChosen in the middle of the refill.
  const QSignalBlocker block(KindFilter);
  KindFilter->clear();
  for (const std::u16string& item : items) KindFilter->addItem(ToQString(item));
  KindFilter->setCurrentIndex(0);
}

// The table's first row holds the titles, so it must not be empty. `shown` holds indices into the
// whole table, title row included, which makes 1 the first finding.
void CheckWindow::SetRows(const check::Table& table, std::span<const std::size_t> shown) {
  // The new model has no columns, so the titles and their order are set on the first fill; later
  // fills with the same number of columns keep the header as it is.
  if (model_->columnCount() != static_cast<int>(table.front().size())) {
    QStringList titles;
    for (const std::u16string& title : table.front()) titles.append(ToQString(title));
    model_->setHorizontalHeaderLabels(titles);
    // The report's columns in the order the list shows them.
    QHeaderView* header = FindingList->horizontalHeader();
    for (std::size_t visual = 0; visual < kShownColumnOrder.size(); ++visual) {
      // The column's present place is looked up anew each time because earlier moves shift the
      // others. If the order began 2, 0, the first move would turn 0 1 2 into 2 0 1, and the
      // second would find column 0 already in place 1.
      header->moveSection(header->visualIndex(kShownColumnOrder[visual]), int(visual));
    }
  }
  // Removes the rows and their items but keeps the titles and the columns, which clearing the
  // whole model would drop.
  model_->setRowCount(0);
  for (std::size_t r : shown) {
    QList<QStandardItem*> row;
    for (std::size_t c = 0; c < table[r].size(); ++c) {
      auto* item = new QStandardItem(ToQString(table[r][c]));
      item->setToolTip(item->text());  // a long cell is cut at the column's edge
      if (int(c) == kLineColumn || int(c) == kPostColumn) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      // Cells go in by table column, not by place on screen; the header's moved sections do the
      // reordering.
      row.append(item);
    }
    model_->appendRow(row);
  }
}

// `column` is the table's column number, the same numbering sectionClicked reports, so the mark
// stays on its column wherever that is shown.
void CheckWindow::SetSortMark(int column, bool ascending) {
  FindingList->horizontalHeader()->setSortIndicator(
      column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CheckWindow::SetCountText(std::u16string_view text) {
  CountLabel->setText(ToQString(text));
}

void CheckWindow::SetSaveEnabled(bool enabled) {
  SaveButton->setEnabled(enabled);
}

std::optional<SaveChoice> CheckWindow::SaveFile(std::u16string_view startFile,
                                                std::span<const FileFilter> filters,
                                                std::size_t preselected) {
  return dialogs_.SaveFile(this, startFile, filters, preselected);
}

void CheckWindow::Message(std::u16string_view text) {
  dialogs_.Message(this, text);
}

}  // namespace kelvora
