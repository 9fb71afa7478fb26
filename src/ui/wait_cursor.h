#pragma once

// The application's wait cursor while a window works, on and off as the presenter asks; a
// cursor still on when the window goes is taken off with it.

#include <QApplication>

namespace kelvora {

class WaitCursor {
 public:
  WaitCursor() = default;
  ~WaitCursor() { Set(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Set(bool on) {
    if (on == on_) return;
    on_ = on;
    if (on) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  }

 private:
  bool on_ = false;
};

}  // namespace kelvora
