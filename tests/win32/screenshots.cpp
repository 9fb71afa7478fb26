// Takes pictures of the Win32 window for the README and for review: the file dialog, the
// message for a missing input, the question before replacing the table, the window after a
// run, its chart and check windows (表示 → グラフ, 検票), its extraction dialog (ファイル →
// 票の抽出…) after extracting from the sample's examples/extract/ copy, the window once that
// dialog is closed (the generated file in its Input file box) and its version box. Run it in a copy
// of the bundled sample; it writes BMP files into the folder it is given.
//   screenshots.exe OUTPUT-FOLDER

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "form/captions.h"
#include "platform/native_text_files.h"
#include "win32/chart_window.h"
#include "win32/check_window.h"
#include "win32/dialogs.h"
#include "win32/form1.h"
#include "win32/wide.h"

namespace {

std::filesystem::path gFolder;

// The whole window, frame included, as a 24-bit BMP file.
void Save(HWND window, const wchar_t* name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const int stride = (width * 3 + 3) & ~3;
  BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<char> bits(static_cast<std::size_t>(stride) * height);
  HDC screen = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  GetDIBits(memory, bitmap, 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&header),
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);

  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(bits.size());
  std::ofstream out(gFolder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(bits.data(), static_cast<std::streamsize>(bits.size()));
}

// Pictures the next dialog of this thread (a system one, or the window class given) once it has
// drawn, then presses `answer` on it. With `press`, the button of that caption is pressed first
// and the picture taken once the dialog has drawn what it did.
struct Pending {
  const wchar_t* name = nullptr;
  int answer = IDCANCEL;
  int ticks = 0;
  const wchar_t* type = L"#32770";
  std::wstring press;
} gPending;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t type[32] = {};
  GetClassNameW(window, type, 32);
  if (std::wstring(type) == gPending.type && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (gPending.name == nullptr) return;
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr || ++gPending.ticks < 3) return;  // let it draw first
  if (!gPending.press.empty()) {
    HWND button = FindWindowExW(dialog, nullptr, L"BUTTON", gPending.press.c_str());
    gPending.press.clear();
    gPending.ticks = 0;
    if (button != nullptr) SendMessageW(button, BM_CLICK, 0, 0);
    return;
  }
  Save(dialog, gPending.name);
  gPending.name = nullptr;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(gPending.answer, BN_CLICKED), 0);
}

void Expect(const wchar_t* name, int answer, const wchar_t* type = L"#32770",
            std::wstring press = {}) {
  gPending = {name, answer, 0, type, std::move(press)};
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Chooses `command` on the window's menu bar, by its caption, as a click does.
void Choose(HWND window, const wchar_t* command) {
  HMENU bar = GetMenu(window);
  for (int m = 0; m < GetMenuItemCount(bar); ++m) {
    HMENU popup = GetSubMenu(bar, m);
    for (int c = 0; c < GetMenuItemCount(popup); ++c) {
      wchar_t caption[64] = {};
      GetMenuStringW(popup, static_cast<UINT>(c), caption, 64, MF_BYPOSITION);
      if (std::wstring(caption).starts_with(command))
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, c), 0), 0);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  gFolder = argv[1];
  kelvora::win32::SystemDialogs dialogs;
  kelvora::NativeTextFiles files;
  kelvora::win32::Form1 form(dialogs, files, [] {});
  form.Show(SW_SHOW);
  Pump();
  SetTimer(nullptr, 0, 100, OnTimer);

  Expect(L"file-dialog.bmp", IDCANCEL);
  SendMessageW(form.Command1, BM_CLICK, 0, 0);

  wchar_t input[32768];
  GetWindowTextW(form.TextInput, input, 32768);
  SetWindowTextW(form.TextInput, L"C:\\nowhere\\graphbase.txt");
  Expect(L"message.bmp", IDOK);
  SendMessageW(form.CommandExecute, BM_CLICK, 0, 0);
  SetWindowTextW(form.TextInput, input);

  SendMessageW(form.CommandExecute, BM_CLICK, 0, 0);  // writes the table
  Expect(L"question.bmp", IDOK);
  SendMessageW(form.CommandExecute, BM_CLICK, 0, 0);  // asks, then writes it again
  Pump();
  Save(form.Handle(), L"window.bmp");

  Choose(form.Handle(), L"グラフ");
  Pump();
  Save(form.Chart->Handle(), L"chart-window.bmp");
  Choose(form.Handle(), L"検票");
  Pump();
  Save(form.Check->Handle(), L"check-window.bmp");
  ShowWindow(form.Check->Handle(), SW_HIDE);
  ShowWindow(form.Chart->Handle(), SW_HIDE);
  // The extraction on the copy of examples/extract/, run in its folder as the logs are read
  // from there: the skeleton in the Input file box, the dialog's boxes filled from it, 抽出
  // pressed, the picture taken with its summary, then 閉じる.
  if (!SetCurrentDirectoryW(L"extract")) return 1;
  SetWindowTextW(form.TextInput, L"skeleton.txt");
  Expect(L"extract-dialog.bmp", IDCANCEL, L"KelvoraExtract",
         kelvora::win32::Wide(kelvora::captions::kRunExtraction));
  Choose(form.Handle(), L"票の抽出");
  Pump();
  Save(form.Handle(), L"extract-done.bmp");
  GetWindowTextW(form.TextInput, input, 32768);
  if (std::wstring(input) != L"skeleton_抽出.txt") {
    std::fwprintf(stderr, L"the Input file box holds %ls, not the generated file\n", input);
    return 1;
  }
  Expect(L"version.bmp", IDOK);
  Choose(form.Handle(), L"バージョン情報");
  return 0;
}
