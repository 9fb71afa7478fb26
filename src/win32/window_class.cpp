/*
 * Registers top-level window classes and creates child controls, both under the running program's
 * own module handle.
 */
#include "win32/window_class.h"

namespace kelvora::win32 {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  // A name already registered keeps its first procedure; `procedure` is then ignored.
  if (GetClassInfoExW(instance, name, &type)) return;
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the program's icon, where it has one
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = name;
  RegisterClassExW(&type);
}

HWND CreateChild(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
                 int id) {
  // Created with zero size, the control shows nothing until the parent places it. For a child
  // window the menu argument carries the id.
  return CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0,
                         0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace kelvora::win32
