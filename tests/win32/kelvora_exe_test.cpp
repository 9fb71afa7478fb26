// kelvora.exe as a user starts it: in a folder holding the sample's graphbase.txt, the window
// comes up with that folder's paths, 実行 writes the table, and 終了 ends the process.
//   win32_kelvora_exe_test PATH-TO-kelvora.exe

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

// A control's text; GetWindowTextW would not ask a window of another process.
std::wstring Text(HWND window) {
  wchar_t text[1024] = {};
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes through the windows of that class and title, since another copy may be open, and takes the
// visible one owned by `process`. It tries 200 times, 50 ms apart, so null comes after about ten
// seconds.
HWND WaitForWindow(DWORD process) {
  for (int i = 0; i < 200; ++i) {
    for (HWND w = FindWindowW(L"Kelvora", L"Kelvora"); w;
         w = FindWindowExW(nullptr, w, L"Kelvora", L"Kelvora")) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == process && IsWindowVisible(w)) return w;
    }
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path exe = std::filesystem::absolute(argv[1]);
  const std::filesystem::path sample = std::filesystem::absolute(KELVORA_EXAMPLES_DIR);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("kelvora-exe-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(sample, folder, std::filesystem::copy_options::recursive);
  std::filesystem::remove(folder / "goutput.txt");

  // The quotes keep a path with spaces in one piece; CreateProcessW may write into this buffer, so
  // it must be a modifiable string.
  std::wstring command = L"\"" + exe.wstring() + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    std::printf("FAILED: kelvora.exe did not start (%lu)\n", GetLastError());
    return 1;
  }
  HWND form = WaitForWindow(process.dwProcessId);
  Check(form != nullptr, "the window appears");
  if (form != nullptr) {
    HWND input = FindWindowExW(form, nullptr, L"Edit", nullptr);
    // The search goes on after the first edit box, so this is the next one in z-order.
    HWND output = FindWindowExW(form, input, L"Edit", nullptr);
    Check(Text(input) == (folder / "graphbase.txt").wstring(),
          "the input box holds the folder's graphbase.txt");
    Check(Text(output) == (folder / "goutput.txt").wstring(),
          "the output box holds the folder's goutput.txt");
    // SendMessageW returns only when the click has been handled, so the table can be read on the
    // next line. The table was deleted above, so there is no old one to ask about.
    SendMessageW(FindWindowExW(form, nullptr, L"Button", L"実行"), BM_CLICK, 0, 0);
    Check(ReadBytes(folder / "goutput.txt") == ReadBytes(sample / "expected" / "goutput.txt"),
          "実行 writes the sample's table");
    // Posted, not sent, so the test does not wait on a reply from a process that is ending.
    PostMessageW(FindWindowExW(form, nullptr, L"Button", L"終了"), BM_CLICK, 0, 0);
  }
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  Check(ended && code == 0, "終了 ends the process with exit code 0");
  // If the window never appeared, nothing pressed 終了, so the wait runs its ten seconds out and the
  // process is ended here, before its folder is removed.
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The error_code form keeps a failed clean-up from throwing and changing the result.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return failures == 0 ? 0 : 1;
}
