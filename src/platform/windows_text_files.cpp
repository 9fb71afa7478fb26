#include "platform/windows_text_files.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/buffered_writer.h"
#include "platform/default_paths.h"
#include "platform/line_reader.h"
#include "platform/replace_by_rename.h"

namespace kelvora {
namespace {

using Problem = FileResult::Problem;
constexpr DWORD kDirectoryNotSupported = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED, not in MinGW

std::wstring Wide(std::u16string_view path) {
  return std::wstring(path.begin(), path.end());
}

// The system's wording of an error code, without the line break it ends with; empty when the
// system has none for it.
std::u16string WordsOf(DWORD error) {
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string words(text, text + length);
  LocalFree(text);
  while (!words.empty() &&
         (words.back() == u'\n' || words.back() == u'\r' || words.back() == u' ')) {
    words.pop_back();
  }
  return words;
}

// The failure in the system's words. Where the system has none for the code (wine knows no
// ERROR_DIRECTORY_NOT_SUPPORTED), those of `instead`, the error the same operation gives there,
// and only failing both the bare number.
FileResult SystemWords(DWORD error, DWORD instead = 0) {
  std::u16string words = WordsOf(error);
  if (words.empty() && instead != 0) words = WordsOf(instead);
  if (words.empty()) {
    std::string code = "error " + std::to_string(error);
    words.assign(code.begin(), code.end());
  }
  return FileResult::Failed(Problem::kSystem, words);
}

// The same, where "not found" means that nothing is at the path.
FileResult SystemError(DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return FileResult::Failed(Problem::kMissing);
  }
  return SystemWords(error);
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (ok()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

class HandleSource : public ByteSource {
 public:
  explicit HandleSource(HANDLE handle) : handle_(handle) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    DWORD got = 0;
    if (!ReadFile(handle_.get(), buffer, static_cast<DWORD>(size), &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
  }

 private:
  Handle handle_;
};

ReadFiles::Id IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) +
         ":" + std::to_string(info.nFileIndexLow);
}

std::optional<BY_HANDLE_FILE_INFORMATION> Identity(const std::wstring& path) {
  Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.ok() || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return info;
}

// Worked when a file, or nothing, is at the path; otherwise why it cannot be one.
FileResult CheckName(const std::wstring& path) {
  if (path.find(L'\0') != std::wstring::npos) return FileResult::Failed(Problem::kNulInName);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // Opening a folder as a file is refused as access denied.
    return SystemWords(kDirectoryNotSupported, ERROR_ACCESS_DENIED);
  }
  return FileResult();
}

std::wstring FolderOf(const std::wstring& target) {
  std::size_t slash = target.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
}

// A temporary file of a run in progress is open without sharing, so deleting it fails: only
// leftovers of killed runs go.
void RemoveLeftoverTemps(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(
      (folder + L".*" + std::wstring(kTempMarker.begin(), kTempMarker.end()) + L"*").c_str(),
      &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        IsTempFileName(std::wstring_view(found.cFileName))) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The steps of a replacement on Windows: a temporary file held without sharing, WriteFile,
// FlushFileBuffers, MoveFileExW with write-through (which also makes the rename last, so the
// folder needs no sync of its own). The new file takes the folder's default security, as any
// file the program makes.
class WindowsRenameSteps : public RenameSteps {
 public:
  explicit WindowsRenameSteps(std::wstring target) : target_(std::move(target)) {}
  ~WindowsRenameSteps() override {
    if (temp_ != INVALID_HANDLE_VALUE) CloseHandle(temp_);
  }
  WindowsRenameSteps(const WindowsRenameSteps&) = delete;
  WindowsRenameSteps& operator=(const WindowsRenameSteps&) = delete;

  FileResult CreateTemp(std::uint64_t number, bool& taken) override {
    const std::wstring folder = FolderOf(target_);
    tempPath_ =
        folder + TempNameFor(std::wstring_view(target_).substr(folder.size()), number, kNameMax);
    temp_ = CreateFileW(tempPath_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (temp_ != INVALID_HANDLE_VALUE) return FileResult();
    const DWORD error = GetLastError();
    taken = error == ERROR_FILE_EXISTS;
    return SystemWords(error);
  }

  void KeepIdentity() override {}

  FileResult Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD wrote = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
      if (!WriteFile(temp_, bytes.data(), chunk, &wrote, nullptr) || wrote == 0) {
        return SystemWords(Failure());
      }
      bytes.remove_prefix(wrote);
    }
    return FileResult();
  }

  FileResult Flush() override {
    const bool flushed = FlushFileBuffers(temp_) != 0;
    const DWORD error = flushed ? 0 : Failure();
    const bool closed = CloseHandle(std::exchange(temp_, INVALID_HANDLE_VALUE)) != 0;
    if (flushed && closed) return FileResult();
    return SystemWords(flushed ? Failure() : error);
  }

  FileResult RenameOverTarget() override {
    if (MoveFileExW(tempPath_.c_str(), target_.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return FileResult();
    }
    return SystemWords(Failure());
  }

  void SyncFolder() override {}

  void RemoveTemp() override {
    if (temp_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(temp_, INVALID_HANDLE_VALUE));
    DeleteFileW(tempPath_.c_str());
  }

 private:
  static constexpr std::size_t kNameMax = 255;  // UTF-16 units in one name
  static DWORD Failure() {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_WRITE_FAULT;
  }

  std::wstring target_;
  std::wstring tempPath_;
  HANDLE temp_ = INVALID_HANDLE_VALUE;
};

// The new file exists beside the target only while Commit runs.
class ReplacingWriter : public BufferedWriter {
 public:
  ReplacingWriter(std::wstring target, std::unique_ptr<ReadFiles::Watch> watch)
      : target_(std::move(target)), watch_(std::move(watch)) {}

 protected:
  FileResult Store(const std::string& bytes) override {
    if (std::optional<BY_HANDLE_FILE_INFORMATION> old = Identity(target_)) {
      if (std::optional<std::u16string> read = watch_->ReadAs(IdOf(*old))) {
        return FileResult::Failed(Problem::kReadInThisRun, *read);
      }
    }
    WindowsRenameSteps steps(target_);
    return ReplaceByRename(steps, bytes);
  }

 private:
  std::wstring target_;
  std::unique_ptr<ReadFiles::Watch> watch_;
};

}  // namespace

FileResult WindowsTextFiles::FileExists(std::u16string_view path) {
  std::wstring wide = Wide(path);
  if (FileResult name = CheckName(wide); !name) return name;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemError(GetLastError());
  return FileResult();
}

bool WindowsTextFiles::SameFile(std::u16string_view a, std::u16string_view b) {
  std::optional<BY_HANDLE_FILE_INFORMATION> first = Identity(Wide(a));
  std::optional<BY_HANDLE_FILE_INFORMATION> second = Identity(Wide(b));
  return first && second && IdOf(*first) == IdOf(*second);
}

namespace {

// The absolute path a file would be written at ("C:\\work\\x.svg" for ".\\x.svg").
std::wstring WrittenAt(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  return full.empty() ? path : full;
}

}  // namespace

bool WindowsTextFiles::SameTarget(std::u16string_view a, std::u16string_view b) {
  if (a == b || SameFile(a, b)) return true;
  const std::wstring first = WrittenAt(Wide(a));
  const std::wstring second = WrittenAt(Wide(b));
  // Names differing only in case are one file on Windows.
  return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

std::unique_ptr<TextReader> WindowsTextFiles::OpenTextFile(std::u16string_view path,
                                                           FileResult& why) {
  std::wstring wide = Wide(path);
  if (!(why = CheckName(wide))) return nullptr;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    why = SystemError(GetLastError());
    return nullptr;
  }
  auto source = std::make_unique<HandleSource>(handle);
  BY_HANDLE_FILE_INFORMATION info;
  DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    why = FileResult::Failed(type == FILE_TYPE_PIPE ? Problem::kFifo : Problem::kDevice);
    return nullptr;
  }
  if (!GetFileInformationByHandle(handle, &info)) {
    why = SystemError(GetLastError());
    return nullptr;
  }
  return std::make_unique<LineReader>(
      std::make_unique<TrackedSource>(std::move(source), readFiles_.Opened(IdOf(info), path)));
}

std::unique_ptr<TextWriter> WindowsTextFiles::CreateTextFile(std::u16string_view path,
                                                             FileResult& why) {
  std::wstring target = Wide(path);
  if (!(why = CheckName(target))) return nullptr;  // a folder cannot become the table
  RemoveLeftoverTemps(FolderOf(target));
  // Make sure now that the folder takes a new file, so the run stops before any work if not.
  WindowsRenameSteps probe(target);
  if (!(why = CreateTempBeside(probe))) return nullptr;
  probe.RemoveTemp();
  return std::make_unique<ReplacingWriter>(target, readFiles_.StartWatch());
}

std::u16string WindowsTextFiles::CurrentFolder() {
  return CurrentDirectory();
}

}  // namespace kelvora
