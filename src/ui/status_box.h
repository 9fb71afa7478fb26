#pragma once

// The status box: lines of text printed one below the other from the top-left corner, kept
// across repaints until cleared. A line wider than the box wraps onto the next rows; rows past
// the bottom edge are clipped, not scrolled.

#include <QFrame>
#include <QStringList>

namespace kelvora {

class StatusBox : public QFrame {
  Q_OBJECT

 public:
  explicit StatusBox(QWidget* parent = nullptr);

  void Clear();
  void Print(const QString& line);
  const QStringList& Lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList lines_;
};

}  // namespace kelvora
