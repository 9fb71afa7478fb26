#pragma once

// The run's window services on the main window: the status box and the window's dialogs. While
// a run holds the wait cursor, a box it shows gets the normal cursor back.

#include "platform/window_services.h"

class QWidget;

namespace kelvora {

class Dialogs;
class StatusBox;

class FormServices : public WindowServices {
 public:
  FormServices(QWidget* window, StatusBox* status, Dialogs& dialogs)
      : window_(window), status_(status), dialogs_(dialogs) {}

  void ClearStatus() override;
  void PrintLine(std::u16string_view text) override;
  void ShowMessage(std::u16string_view text) override;
  bool AskOkCancel(std::u16string_view text) override;

 private:
  QWidget* window_;
  StatusBox* status_;
  Dialogs& dialogs_;
};

}  // namespace kelvora
