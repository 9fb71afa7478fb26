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
  // A line wider than the box goes on in the next rows, cut where the box ends (titles are
  // Japanese: no spaces to break at), so that nothing of it is hidden.
  int top = area.top();
  for (const QString& line : lines_) {
    if (top > area.bottom()) break;
    QRect used;
    painter.drawText(QRect(area.left(), top, area.width(), area.bottom() - top + 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, line, &used);
    top += std::max(used.height(), metrics.height());
  }
}

}  // namespace kelvora
