#pragma once

// What the Win32 window's tests share: a fake for the boxes that records what they were asked,
// readers of controls and of the pixels on screen, an answerer for the real modal boxes, and a
// fixture that gives each test a copy of the bundled sample as its current directory.

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_files.h"
#include "platform/native_text_files.h"
#include "support/temp_dir.h"
#include "win32/dialogs.h"
#include "win32/form1.h"

namespace kelvora::win32 {

// Answers the window's boxes from a script and records what they were asked.
class FakeDialogs : public Dialogs {
 public:
  std::optional<std::u16string> OpenFile(HWND, std::u16string_view startFile,
                                         std::span<const FileFilter> filters,
                                         std::size_t preselected) override {
    starts.emplace_back(startFile);
    pickedFilters.emplace_back(filters[preselected].caption);
    std::optional<std::u16string> answer = picks.front();
    picks.pop_front();
    return answer;
  }
  std::optional<SaveChoice> SaveFile(HWND, std::u16string_view startFile,
                                     std::span<const FileFilter> filters,
                                     std::size_t preselected) override {
    saveStarts.emplace_back(startFile);
    saveFilters.clear();
    for (const FileFilter& filter : filters) saveFilters.emplace_back(filter.caption);
    savePreselected = preselected;
    std::optional<SaveChoice> answer = saves.front();
    saves.pop_front();
    return answer;
  }
  void Message(HWND, std::u16string_view text) override {
    messages.emplace_back(text);
    cursors.push_back(GetCursor());
  }
  bool Question(HWND, std::u16string_view text) override {
    questions.emplace_back(text);
    cursors.push_back(GetCursor());
    return answerOk;
  }

  std::deque<std::optional<std::u16string>> picks;
  std::vector<std::u16string> starts;
  std::vector<std::u16string> pickedFilters;  // the preselected one of each open dialog
  std::deque<std::optional<SaveChoice>> saves;
  std::vector<std::u16string> saveStarts;
  std::vector<std::u16string> saveFilters;  // of the last save dialog
  std::size_t savePreselected = 0;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> questions;
  std::vector<HCURSOR> cursors;  // while each box was up
  bool answerOk = true;
};

inline const HCURSOR kArrow = LoadCursorW(nullptr, IDC_ARROW);

inline std::wstring Text(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

inline std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

inline RECT ClientPlace(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline void Click(HWND button) {
  SendMessageW(button, BM_CLICK, 0, 0);
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A menu's caption as written, mnemonic included ("表示(&V)"), by its position in `menu`.
inline std::wstring RawCaption(HMENU menu, int position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
  return text;
}

// The same as the user reads it, without its mnemonic: "表示".
inline std::wstring Caption(HMENU menu, int position) {
  std::wstring text = RawCaption(menu, position);
  const std::size_t mnemonic = text.find(L"(&");
  if (mnemonic != std::wstring::npos && mnemonic + 3 < text.size() + 1 &&
      text.compare(mnemonic + 3, 1, L")") == 0) {
    text.erase(mnemonic, 4);
  }
  return text;
}

// Chooses menu → command on the window's menu bar, by their captions, as a click does.
inline void Choose(Form1& form, std::wstring_view menu, std::wstring_view command) {
  HMENU bar = GetMenu(form.Handle());
  for (int m = 0; m < GetMenuItemCount(bar); ++m) {
    if (Caption(bar, m) != menu) continue;
    HMENU popup = GetSubMenu(bar, m);
    for (int c = 0; c < GetMenuItemCount(popup); ++c) {
      if (Caption(popup, c) != command) continue;
      SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, c), 0), 0);
      return;
    }
  }
  ADD_FAILURE() << "no such menu command";
}

// The window's client area as drawn on screen, read back with BitBlt.
class Capture {
 public:
  explicit Capture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    pixels_.assign(pixels, pixels + width_ * height_);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
  }
  // How many pixels of the rectangle have the colour (a COLORREF).
  int Count(int left, int top, int right, int bottom, COLORREF colour) const {
    const DWORD wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
        if ((pixels_[y * width_ + x] & 0xFFFFFF) == wanted) ++count;
      }
    }
    return count;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<DWORD> pixels_;
};

// Works in a folder and goes back to the one before at the end.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& path)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// A modal box as a timer saw it, and what the timer did with it.
struct SeenBox {
  bool found = false;
  std::wstring title;
  std::wstring text;  // the message of a message box
  bool ok = false, cancel = false, icon = false;
  std::wstring filter;              // the selected type of a file dialog
  bool readOnlyBoxVisible = false;  // of a file dialog
};

// Waits (on a timer of this thread, which modal loops dispatch) for a dialog-class window of
// this thread, records it in `seen`, then does `answer` to it: a WM_COMMAND id, or 0 to close it.
class BoxAnswer {
 public:
  BoxAnswer(SeenBox& seen, int answer) {
    seen_ = &seen;
    answer_ = answer;
    timer_ = SetTimer(nullptr, 0, 20, OnTimer);
  }
  ~BoxAnswer() {
    KillTimer(nullptr, timer_);
    seen_ = nullptr;
  }

 private:
  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }
  static bool Shown(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && IsWindowVisible(item);
  }
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (seen_ == nullptr || seen_->found) return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    SeenBox& seen = *seen_;
    seen.found = true;
    seen.title = Text(dialog);
    seen.text = Text(GetDlgItem(dialog, 0xFFFF));  // a message box's text
    seen.ok = Shown(dialog, IDOK);
    seen.cancel = Shown(dialog, IDCANCEL);
    // A message box's icon sits in a static control: 20 on Windows, 1088 in wine.
    for (int id : {20, 1088}) {
      HWND icon = GetDlgItem(dialog, id);
      if (icon != nullptr && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0) != 0)
        seen.icon = true;
    }
    seen.filter = Text(GetDlgItem(dialog, 0x470));   // cmb1, the file types
    seen.readOnlyBoxVisible = Shown(dialog, 0x410);  // chx1, "open as read-only"
    if (answer_ == 0) {
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    } else {
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED), 0);
    }
  }

  static inline SeenBox* seen_ = nullptr;
  static inline int answer_ = 0;
  UINT_PTR timer_ = 0;
};

class Win32Form : public ::testing::Test {
 protected:
  // A copy of the bundled sample without its table, as the current directory, with the
  // window's boxes pointing into it.
  void LoadSample(Form1& form) {
    here_.reset();
    std::filesystem::copy(sample_, dir.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(dir.path() / "goutput.txt");
    here_.emplace(dir.path());
    SetWindowTextW(form.TextInput, (dir.path() / "graphbase.txt").wstring().c_str());
    SetWindowTextW(form.TextOutput, Output().wstring().c_str());
  }
  std::filesystem::path Output() const { return dir.path() / "goutput.txt"; }

  const std::filesystem::path sample_ = std::filesystem::absolute(KELVORA_EXAMPLES_DIR);
  kelvora::testing::TempDir dir;
  FakeDialogs dialogs;
  NativeTextFiles files;
  NativeChartFiles chartFiles;
  int exits = 0;
  std::function<void()> exit = [this] { ++exits; };
  std::optional<InDirectory> here_;
};

}  // namespace kelvora::win32
