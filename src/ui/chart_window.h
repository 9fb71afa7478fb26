#pragma once

// The chart window: the chart of one table, resizable, with 画像を保存… (PNG or SVG, chosen by
// the dialog's filter), コピー (the picture to the clipboard), 順位をコピー (the ranking as
// text), and the choice of characters: a count of the top ones, or any of them ticked in the
// list. Saved and copied pictures are 1200 × 800 whatever the window's size, with the
// characters chosen here.

#include <QWidget>
#include <optional>
#include <string>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace kelvora {

class ChartFiles;
class ChartView;
class Dialogs;

class ChartWindow : public QWidget {
  Q_OBJECT

 public:
  ChartWindow(Dialogs& dialogs, ChartFiles& files, QWidget* parent = nullptr);

  // Shows `table`; `suggestedFile` is where 画像を保存… starts.
  void SetTable(ChartTable table, const QString& suggestedFile);
  // The chart as it is saved and copied.
  ChartOptions SavedOptions() const;
  const ChartTable& Table() const { return table_; }

  ChartView* View;
  QPushButton* SaveButton;
  QPushButton* CopyButton;
  QPushButton* CopyRankingButton;
  QSpinBox* TopCount;
  QListWidget* Characters;

 private:
  void Save();
  void CopyImage();
  void CopyRanking();
  void TopChanged(int count);
  void CheckChanged();
  void Redraw();

  Dialogs& dialogs_;
  ChartFiles& files_;
  ChartTable table_;
  QString suggestedFile_;
};

}  // namespace kelvora
