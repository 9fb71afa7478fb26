#pragma once

// What the 検票 window does, the same under every toolkit: the findings of the last finished
// run, one a row (種類, キャラクター, 行, 票, キー, 番号, 3番目の欄, 説明), in control-file order
// until a column header is clicked to sort by it (行 and 番号 as numbers; a second click turns
// the order round). A kind can be picked to show only its findings ("すべて (110)", then each
// kind found with its count); the count line says "8 / 110 件". 保存… writes the rows shown, in
// the order shown, as the same TSV (CP932, CR LF) that kelvora-cli --report writes.
//
//   CheckPresenter check(view, files);
//   check.SetFindings(findings);
//   check.KindChosen(2);  check.ColumnClicked(2);  check.Save();

#include <array>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/report.h"
#include "form/check_window_view.h"

namespace kelvora {

class TextFiles;

inline constexpr std::array<FileFilter, 2> kReportFilters = {{
    {u"タブ区切りテキスト (*.tsv *.txt)", u"*.tsv;*.txt"},
    {u"すべてのファイル (*.*)", u"*.*"},
}};
// The columns that hold numbers, shown right-aligned and sorted as numbers.
inline constexpr int kLineColumn = 2;
inline constexpr int kPostColumn = 5;
inline constexpr int kReasonColumn = 7;
// The order the list shows the report's columns in: 説明 right after 種類, so that the reason is
// in sight without scrolling.
inline constexpr std::array<int, 8> kShownColumnOrder = {0, kReasonColumn, 1, 2, 3, 4, 5, 6};

class CheckPresenter {
 public:
  CheckPresenter(CheckWindowView& view, TextFiles& files) : view_(view), files_(files) {}

  void SetFindings(std::vector<check::Finding> findings);
  void KindChosen(std::size_t item);  // an index into the kinds set
  void ColumnClicked(int column);
  void Save();

  // Which finding each row of the list shows, in the order shown.
  const std::vector<std::size_t>& Shown() const { return shown_; }

 private:
  void Refill();

  CheckWindowView& view_;
  TextFiles& files_;
  std::vector<check::Finding> findings_;
  check::Table table_;           // header, then one row per finding
  std::vector<int> kindOfItem_;  // per filter item: the kind, or -1 for all
  std::size_t item_ = 0;
  std::vector<std::size_t> shown_;  // indices into findings_
  int sortColumn_ = -1;             // -1: control-file order
  bool ascending_ = true;
  std::u16string lastSaved_;
};

}  // namespace kelvora
