#include "win32/dialogs.h"

#include <commdlg.h>

#include <vector>

#include "win32/wide.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kTitle[] = L"Kelvora";
// Long paths (\\?\ and folders past MAX_PATH) fit; the dialog reports a longer one as an error.
constexpr std::size_t kPathCapacity = 32768;

// "caption\0pattern\0caption\0pattern\0\0", the form OPENFILENAMEW takes.
std::wstring FilterList(std::span<const FileFilter> filters) {
  std::wstring list;
  for (const FileFilter& filter : filters) {
    list += Wide(filter.caption);
    list += L'\0';
    list += Wide(filter.pattern);
    list += L'\0';
  }
  list += L'\0';
  return list;
}

// The dialog may move the process's current directory to the chosen file's folder; a control
// file's relative log folder must keep meaning the folder the program was started in.
class KeepCurrentDirectory {
 public:
  KeepCurrentDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    saved_.resize(size);
    if (size == 0 || GetCurrentDirectoryW(size, saved_.data()) >= size) saved_.clear();
  }
  ~KeepCurrentDirectory() {
    if (!saved_.empty()) SetCurrentDirectoryW(saved_.data());
  }
  KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
  KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

 private:
  std::vector<wchar_t> saved_;
};

// The dialog's common fields: owner, filters, and the file box starting with `startFile`.
class FileDialog {
 public:
  FileDialog(HWND owner, std::u16string_view startFile, std::span<const FileFilter> filters,
             std::size_t preselected)
      : filterList_(FilterList(filters)), file_(kPathCapacity, L'\0') {
    if (startFile.size() < file_.size())
      std::copy(startFile.begin(), startFile.end(), file_.begin());
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterList_.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(preselected + 1);  // counted from 1
    dialog.lpstrFile = file_.data();
    dialog.nMaxFile = static_cast<DWORD>(file_.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  }
  std::u16string File() const { return Utf16(file_.data()); }

  OPENFILENAMEW dialog = {};

 private:
  std::wstring filterList_;
  std::vector<wchar_t> file_;
};

}  // namespace

std::optional<std::u16string> SystemDialogs::OpenFile(HWND owner, std::u16string_view startFile,
                                                      std::span<const FileFilter> filters,
                                                      std::size_t preselected) {
  FileDialog open(owner, startFile, filters, preselected);
  KeepCurrentDirectory keep;
  if (!GetOpenFileNameW(&open.dialog))
    return std::nullopt;  // Cancel, or an error: the box keeps its text
  return open.File();
}

std::optional<SaveChoice> SystemDialogs::SaveFile(HWND owner, std::u16string_view startFile,
                                                  std::span<const FileFilter> filters,
                                                  std::size_t preselected) {
  FileDialog save(owner, startFile, filters, preselected);
  save.dialog.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  // No lpstrDefExt: the caller adds the selected type's ending to a name typed without one;
  // the dialog would add a fixed one whichever type was chosen.
  KeepCurrentDirectory keep;
  if (!GetSaveFileNameW(&save.dialog)) return std::nullopt;
  return SaveChoice{save.File(), save.dialog.nFilterIndex == 0 ? 0 : save.dialog.nFilterIndex - 1};
}

void SystemDialogs::Message(HWND owner, std::u16string_view text) {
  MessageBoxW(owner, Wide(text).c_str(), kTitle, MB_OK);
}

bool SystemDialogs::Question(HWND owner, std::u16string_view text) {
  // Closing the box answers IDCANCEL.
  return MessageBoxW(owner, Wide(text).c_str(), kTitle, MB_OKCANCEL) == IDOK;
}

}  // namespace kelvora::win32
