#include "platform/windows_text_files.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "platform/buffered_writer.h"
#include "platform/default_paths.h"
#include "platform/line_reader.h"

namespace kelvora {
namespace {

using Problem = FileResult::Problem;
constexpr std::wstring_view kMarker = L".kelvora-";
constexpr DWORD kDirectoryNotSupported = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED, not in MinGW

std::wstring Wide(std::u16string_view path) {
  return std::wstring(path.begin(), path.end());
}

// The system's wording of an error code, without the line break it ends with.
FileResult SystemWords(DWORD error) {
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
    return SystemWords(kDirectoryNotSupported);
  }
  return FileResult();
}

std::wstring FolderOf(const std::wstring& target) {
  std::size_t slash = target.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
}

std::wstring TempPathBeside(const std::wstring& target) {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::wstring folder = FolderOf(target);
  std::wstring name = target.substr(folder.size());
  std::lock_guard lock(mutex);
  return folder + L"." + name + std::wstring(kMarker) + std::to_wstring(random() % 1000000000);
}

bool IsTempFileName(std::wstring_view name) {
  std::size_t marker = name.rfind(kMarker);
  if (name.size() < 2 || name[0] != L'.' || marker == std::wstring_view::npos || marker < 2) {
    return false;
  }
  std::wstring_view digits = name.substr(marker + kMarker.size());
  return !digits.empty() && digits.size() <= 10 &&
         std::all_of(digits.begin(), digits.end(),
                     [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A temporary file of a run in progress is open without sharing, so deleting it fails: only
// leftovers of killed runs go.
void RemoveLeftoverTemps(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L".*" + std::wstring(kMarker) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        IsTempFileName(found.cFileName)) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Makes a new, empty file beside the target; an invalid handle when the folder takes none.
HANDLE CreateTemp(const std::wstring& target, std::wstring& tempPath, DWORD& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TempPathBeside(target);
    HANDLE handle = CreateFileW(tempPath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE || error != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// The new table exists beside the target only while Commit runs.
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
    std::wstring tempPath;
    DWORD error = 0;
    Handle temp(CreateTemp(target_, tempPath, error));
    if (!temp.ok()) return SystemWords(error);
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
      DWORD wrote = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      written = WriteFile(temp.get(), bytes.data() + done, chunk, &wrote, nullptr) && wrote > 0;
      done += wrote;
    }
    written = written && FlushFileBuffers(temp.get());
    error = written ? 0 : GetLastError();
    written = temp.Close() && written;
    if (written && !MoveFileExW(tempPath.c_str(), target_.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      written = false;
      error = GetLastError();
    }
    if (!written) {
      DeleteFileW(tempPath.c_str());
      return SystemWords(error != 0 ? error : ERROR_WRITE_FAULT);
    }
    return FileResult();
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
  std::wstring probe;
  DWORD error = 0;
  HANDLE handle = CreateTemp(target, probe, error);
  if (handle == INVALID_HANDLE_VALUE) {
    why = SystemWords(error);
    return nullptr;
  }
  CloseHandle(handle);
  DeleteFileW(probe.c_str());
  return std::make_unique<ReplacingWriter>(target, readFiles_.StartWatch());
}

std::u16string WindowsTextFiles::CurrentFolder() {
  return CurrentDirectory();
}

}  // namespace kelvora
