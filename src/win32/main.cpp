#include <windows.h>

#include "platform/native_text_files.h"
#include "win32/dialogs.h"
#include "win32/form1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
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
  return static_cast<int>(message.wParam);
}
