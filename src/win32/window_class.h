#pragma once

// What every top-level window of the program is built from: its window class, registered once
// with the program's icon and the dialog colour; its child controls; and the link from a window
// to the object it belongs to (given as CreateWindowExW's last argument), so that a static
// window procedure can hand each message to that object.

#include <windows.h>

namespace kelvora::win32 {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

// A visible child control with its own id, laid out later.
HWND CreateChild(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
                 int id);

// The object a window belongs to, recorded on WM_NCCREATE; null for the messages before that.
template <class Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM l) {
  if (message == WM_NCCREATE) {
    void* owner = reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace kelvora::win32
