#pragma once

// 検票: the findings of the last finished run, one a row (種類, キャラクター, 行, 票, キー, 番号,
// 3番目の欄, 説明), in control-file order until a column header is clicked to sort by it. A kind
// can be picked to show only its findings; 保存 writes the rows shown, in the order shown, as the
// same TSV (CP932, CR LF) that kelvora-cli --report writes.

#include <QDialog>
#include <vector>

#include "check/findings.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace kelvora {

class Dialogs;
class TextFiles;

class CheckWindow : public QDialog {
  Q_OBJECT

 public:
  CheckWindow(Dialogs& dialogs, TextFiles& files, QWidget* parent = nullptr);

  void SetFindings(std::vector<check::Finding> findings);

  QComboBox* KindFilter;
  QTableView* FindingList;
  QLabel* CountLabel;
  QPushButton* SaveButton;

 private:
  void FilterChanged();
  void Save();

  Dialogs& dialogs_;
  TextFiles& files_;
  std::vector<check::Finding> findings_;
  QStandardItemModel* model_;
  QSortFilterProxyModel* proxy_;
  QString lastSaved_;
};

}  // namespace kelvora
