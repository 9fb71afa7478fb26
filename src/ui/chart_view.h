#pragma once

// The chart drawn to fit the widget: laid out again at every size, so the window can be
// resized freely and the texts keep their readable sizes.

#include <QWidget>

#include "chart/chart_layout.h"

namespace kelvora {

class ChartView : public QWidget {
 public:
  explicit ChartView(QWidget* parent = nullptr);

  // Nothing is drawn until a table is given; `table` must outlive the view or the next call.
  void SetChart(const ChartTable* table, ChartOptions options);
  // The chart as drawn now, at the widget's size.
  Chart Layout() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ChartTable* table_ = nullptr;
  ChartOptions options_;
};

}  // namespace kelvora
