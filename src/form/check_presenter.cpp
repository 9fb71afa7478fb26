/*
 * Shows the findings as a table that can be narrowed to one kind, sorted by a column and saved.
 * The events change the findings, the chosen kind or the sort state, and Refill then rebuilds
 * shown_ from these and passes the result to the view. shown_ holds indexes into findings_, while
 * table_ has one row ahead of them, so finding i is row i + 1. Save writes what shown_ holds, in
 * that order.
 */
#include "form/check_presenter.h"

#include <algorithm>

#include "form/event_guard.h"
#include "platform/decimal_text.h"
#include "platform/text_files.h"
#include "run/messages.h"

namespace kelvora {
namespace {

// 行 and 番号 sort as numbers where they hold one (the others first), the rest as text.
long long NumberOf(const std::u16string& cell) {
  // 18 digits always fit in a long long, so the sum below cannot overflow. Longer cells count as
  // holding no number, and -1 puts them ahead of all numbers.
  if (cell.empty() || cell.size() > 18) return -1;
  long long value = 0;
  for (char16_t c : cell) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

bool Less(const std::u16string& a, const std::u16string& b, int column) {
  // As text "10" would come before "9".
  if (column == kLineColumn || column == kPostColumn) return NumberOf(a) < NumberOf(b);
  return a < b;
}

std::u16string WithCount(std::u16string_view name, std::size_t count) {
  return std::u16string(name) + u" (" + ToDecimal(static_cast<std::int64_t>(count)) + u")";
}

std::u16string Decimal(std::size_t n) {
  return ToDecimal(static_cast<std::int64_t>(n));
}

}  // namespace

void CheckPresenter::SetFindings(std::vector<check::Finding> findings) {
  Guard(view_, [&] {
    findings_ = std::move(findings);
    table_ = check::FindingTable(findings_);
    sortColumn_ = -1;
    ascending_ = true;
    item_ = 0;
    // すべて, then each kind that has findings.
    std::vector<std::u16string> items = {WithCount(u"すべて", findings_.size())};
    // Runs parallel to items, with -1 for all kinds. If just kinds 0 and 3 have findings it
    // becomes {-1, 0, 3}, so item 2 stands for kind 3.
    kindOfItem_ = {-1};
    for (std::size_t k = 0; k < check::kKindCount; ++k) {
      const auto kind = static_cast<check::Kind>(k);
      const std::size_t count = check::CountOf(findings_, kind);
      if (count == 0) continue;
      items.push_back(WithCount(check::KindName(kind), count));
      kindOfItem_.push_back(static_cast<int>(k));
    }
    view_.SetKinds(items);
    Refill();
  });
}

void CheckPresenter::KindChosen(std::size_t item) {
  Guard(view_, [&] {
    item_ = item < kindOfItem_.size() ? item : 0;
    Refill();
  });
}

void CheckPresenter::ColumnClicked(int column) {
  Guard(view_, [&] {
    if (column < 0 || static_cast<std::size_t>(column) >= table_.front().size()) return;
    // A second click on the same column turns the order round; another column starts ascending.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    Refill();
  });
}

void CheckPresenter::Refill() {
  const int kind = kindOfItem_[item_];
  shown_.clear();
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    if (kind < 0 || static_cast<int>(findings_[i].kind) == kind) shown_.push_back(i);
  }
  if (sortColumn_ >= 0) {
    const auto column = static_cast<std::size_t>(sortColumn_);
    // shown_ was just refilled in the order of the findings, so equal cells keep that order and
    // not the one of an earlier sort.
    std::stable_sort(shown_.begin(), shown_.end(), [&](std::size_t a, std::size_t b) {
      const std::u16string& x = table_[a + 1][column];
      const std::u16string& y = table_[b + 1][column];
      // Descending swaps the arguments instead of negating Less. A negated Less would be true for
      // equal cells, which stable_sort does not allow.
      return ascending_ ? Less(x, y, sortColumn_) : Less(y, x, sortColumn_);
    });
  }
  std::vector<std::size_t> rows(shown_.size());
  std::transform(shown_.begin(), shown_.end(), rows.begin(), [](std::size_t i) { return i + 1; });
  view_.SetRows(table_, rows);
  view_.SetSortMark(sortColumn_, ascending_);
  view_.SetCountText(findings_.empty()
                         ? std::u16string(u"確認が必要な票はありません")
                         : Decimal(shown_.size()) + u" / " + Decimal(findings_.size()) + u" 件");
  view_.SetSaveEnabled(!shown_.empty());
}

void CheckPresenter::Save() {
  Guard(view_, [&] {
    const std::optional<SaveChoice> choice = view_.SaveFile(lastSaved_, kReportFilters, 0);
    if (!choice) return;
    lastSaved_ = choice->file;
    std::vector<check::Finding> shown;
    shown.reserve(shown_.size());
    // Copied in display order, so the file has the same filter and sorting as the window.
    for (std::size_t index : shown_) shown.push_back(findings_[index]);
    FileResult why;
    if (std::unique_ptr<TextWriter> writer = files_.CreateTextFile(choice->file, why)) {
      check::WriteTsv(check::FindingTable(shown), *writer);
      why = writer->Commit();
      // Only a successful commit leaves here. A file that could not be created and a commit that
      // failed both go on to the message, with the reason in why.
      if (why) return;
    }
    view_.Message(u"検票の表を書き込めません\nファイル: " + messages::PathExcerpt(choice->file) +
                  messages::ReasonLine(why));
  });
}

}  // namespace kelvora
