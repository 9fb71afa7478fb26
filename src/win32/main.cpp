#include <windows.h>

#include "form/event_guard.h"
#include "platform/native_text_files.h"
#include "win32/dialogs.h"
#include "win32/form1.h"

namespace {

// The last barrier: what no window's handler caught ends the program with a message, not a
// silent crash. The windows' own barriers keep this for the window's creation.
struct LastBox {
  void Message(std::u16string_view text) { kelvora::win32::SystemDialogs().Message(nullptr, text); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  int status = 1;
  LastBox box;
  kelvora::Guard(box, [&] {
    kelvora::win32::SystemDialogs dialogs;
    kelvora::NativeTextFiles files;
    kelvora::win32::Form1 form(dialogs, files);
    form.Show(show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (form.PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    status = static_cast<int>(message.wParam);
  });
  return status;
}
