#pragma once

// The chart window: the chart of one table, resizable, with 画像を保存… (PNG or SVG, chosen by
// the dialog's filter; Ctrl+S), コピー (the picture to the clipboard; Ctrl+C), 順位をコピー (the
// ranking as text), and the choice of characters: a count of the top ones, or any of them
// ticked in the list. What it does is ChartPresenter's; the window creates the controls, shows
// what the presenter sets and hands it every event.

#include <QWidget>
#include <string>

#include "chart/chart_layout.h"
#include "chart/chart_table.h"
#include "form/chart_presenter.h"
#include "form/chart_window_view.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace kelvora {

class ChartFiles;
class ChartView;
class Dialogs;

class ChartWindow : public QWidget, private ChartWindowView {
  Q_OBJECT

 public:
  ChartWindow(Dialogs& dialogs, ChartFiles& files, QWidget* parent = nullptr);

  // Shows `table`; `suggestedFile` is where 画像を保存… starts.
  void SetTable(ChartTable table, const QString& suggestedFile);
  // The chart as it is saved and copied.
  ChartOptions SavedOptions() const { return presenter_.SavedOptions(); }
  const ChartTable& Table() const { return presenter_.Table(); }

  ChartView* View;
  QPushButton* SaveButton;
  QPushButton* CopyButton;
  QPushButton* CopyRankingButton;
  QSpinBox* TopCount;
  QListWidget* Characters;

 private:
  void SetTitle(std::u16string_view title) override;
  void SetCharacters(std::span<const std::u16string> rows) override;
  void SetTicks(const std::vector<bool>& ticked) override;
  void SetTopRange(int least, int most) override;
  void SetTop(int count) override;
  void Draw(const ChartTable& table, const ChartOptions& options) override;
  std::optional<std::string> EncodePng(const DisplayList& picture) override;
  void CopyPicture(const DisplayList& picture) override;
  void CopyLines(std::span<const std::u16string> lines) override;
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(std::u16string_view text) override;

  Dialogs& dialogs_;
  ChartPresenter presenter_;
};

}  // namespace kelvora
