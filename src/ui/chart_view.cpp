/*
 * Keeps a pointer to the table and its own copy of the options, and lays the chart out afresh from
 * them at each paint.
 */
#include "ui/chart_view.h"

#include <QPainter>

#include "chart_qt/chart_painter.h"

namespace kelvora {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ChartView"));
  setMinimumSize(480, 320);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::SetChart(const ChartTable* table, ChartOptions options) {
  table_ = table;
  options_ = std::move(options);
  update();
}

// Width and height are set in a copy, so options_ stays as SetChart got it; without a table an
// empty one is laid out.
Chart ChartView::Layout() const {
  ChartOptions options = options_;
  options.width = width();
  options.height = height();
  return LayoutChart(table_ ? *table_ : ChartTable{}, options);
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (table_) PaintChart(painter, Layout().display);
}

}  // namespace kelvora
