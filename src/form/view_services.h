#pragma once

// The core's window services (what a run or an extraction shows while it works) on a window's
// view: its status lines, its boxes and its wait cursor. A box shown while the work goes on gets
// the normal cursor while it waits for the user, and the wait cursor comes back after it.
// `View` has ClearStatus, PrintLine, Message, Question and SetBusy.

#include <string_view>

#include "platform/window_services.h"

namespace kelvora {

template <class View>
class ViewServices : public WindowServices {
 public:
  explicit ViewServices(View& view) : view_(view) {}

  void ClearStatus() override { view_.ClearStatus(); }
  void PrintLine(std::u16string_view text) override { view_.PrintLine(text); }
  void ShowMessage(std::u16string_view text) override {
    view_.SetBusy(false);
    view_.Message(text);
    view_.SetBusy(true);
  }
  bool AskOkCancel(std::u16string_view text) override {
    view_.SetBusy(false);
    const bool ok = view_.Question(text);
    view_.SetBusy(true);
    return ok;
  }

 private:
  View& view_;
};

// The wait cursor for a scope, ended however the scope leaves.
template <class View>
class BusyScope {
 public:
  explicit BusyScope(View& view) : view_(view) { view_.SetBusy(true); }
  ~BusyScope() { view_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  View& view_;
};

}  // namespace kelvora
