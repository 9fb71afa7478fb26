#pragma once

// 検票: the findings of the last finished run, one a row, with 説明 (why each needs a look)
// right after 種類 so that it shows without scrolling. What the window does is
// CheckPresenter's (the kind filter, the sort by a clicked column, the count line, 保存…); the
// window creates the controls, shows what the presenter sets and hands it every event.

#include <QDialog>
#include <vector>

#include "check/findings.h"
#include "form/check_presenter.h"
#include "form/check_window_view.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kelvora {

class Dialogs;
class TextFiles;

class CheckWindow : public QDialog, private CheckWindowView {
  Q_OBJECT

 public:
  CheckWindow(Dialogs& dialogs, TextFiles& files, QWidget* parent = nullptr);

  void SetFindings(std::vector<check::Finding> findings);

  QComboBox* KindFilter;
  QTableView* FindingList;
  QLabel* CountLabel;
  QPushButton* SaveButton;

 private:
  void SetKinds(std::span<const std::u16string> items) override;
  void SetRows(const check::Table& table, std::span<const std::size_t> shown) override;
  void SetSortMark(int column, bool ascending) override;
  void SetCountText(std::u16string_view text) override;
  void SetSaveEnabled(bool enabled) override;
  std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override;
  void Message(std::u16string_view text) override;

  Dialogs& dialogs_;
  QStandardItemModel* model_;
  CheckPresenter presenter_;
};

}  // namespace kelvora
