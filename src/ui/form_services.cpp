/*
 * Passes a run's output to the status box and its questions to the dialogs, with the wait cursor
 * lifted for as long as a box is open.
 */
#include "ui/form_services.h"

#include <QApplication>

#include "ui/dialogs.h"
#include "ui/qt_text.h"
#include "ui/status_box.h"

namespace kelvora {
namespace {

// Gives the pointer its normal shape while a box waits for the user.
class NormalCursor {
 public:
  // Remembers the state at entry: with no override cursor on, neither end touches Qt's cursor
  // stack.
  NormalCursor() : waiting_(QApplication::overrideCursor() != nullptr) {
    if (waiting_) QApplication::restoreOverrideCursor();
  }
  ~NormalCursor() {
    if (waiting_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  NormalCursor(const NormalCursor&) = delete;
  NormalCursor& operator=(const NormalCursor&) = delete;

 private:
  bool waiting_;
};

}  // namespace

void FormServices::ClearStatus() {
  status_->Clear();
}

void FormServices::PrintLine(std::u16string_view text) {
  status_->Print(ToQString(text));
}

void FormServices::ShowMessage(std::u16string_view text) {
  NormalCursor cursor;
  dialogs_.Message(window_, ToQString(text));
}

bool FormServices::AskOkCancel(std::u16string_view text) {
  NormalCursor cursor;
  // The answer is obtained before cursor is destroyed, so the wait cursor returns after the box
  // closes.
  return dialogs_.Question(window_, ToQString(text));
}

}  // namespace kelvora
