#pragma once

// The barrier at each event a window hands to its presenter: whatever the handler throws (no
// memory left for a large check, a failure of the system) becomes a message box, in the words
// the run uses, and the program goes on with the user's work.
//
//   Guard(view_, [&] { SaveNow(); });  // view_.Message(text) on failure

#include <exception>
#include <string>
#include <utility>

namespace kelvora {

// The message for the exception being handled (call it inside a catch block).
std::u16string FailureMessage(std::exception_ptr error);

template <class View, class Handler>
void Guard(View& view, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    try {
      view.Message(FailureMessage(std::current_exception()));
    } catch (...) {
      // Not even the box could be shown; the window stays as it was.
    }
  }
}

}  // namespace kelvora
