#include "ui/status_box.h"

#include <QPainter>

namespace kelvora {

StatusBox::StatusBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void StatusBox::Clear() {
  lines_.clear();
  update();
}

void StatusBox::Print(const QString& line) {
  lines_.append(line);
  update();
}

void StatusBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QRect area = contentsRect();
  painter.setClipRect(area);
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics = fontMetrics();
  int baseline = area.top() + metrics.ascent();
  for (const QString& line : lines_) {
    if (baseline - metrics.ascent() > area.bottom()) break;
    painter.drawText(area.left(), baseline, line);
    baseline += metrics.height();
  }
}

}  // namespace kelvora
