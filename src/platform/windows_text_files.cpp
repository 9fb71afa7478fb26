#include "platform/windows_text_files.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "platform/buffered_writer.h"
#include "platform/line_reader.h"

namespace kelvora {
namespace {

std::wstring Wide(std::u16string_view path) {
  return std::wstring(path.begin(), path.end());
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

bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring TempPathBeside(const std::wstring& target) {
  static std::mt19937_64 random{std::random_device{}()};
  std::size_t slash = target.find_last_of(L"\\/");
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
  std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
  return folder + L"." + name + L".kelvora-" + std::to_wstring(random() % 1000000000);
}

// Makes a new, empty file beside the target; an invalid handle when the folder takes none.
HANDLE CreateTemp(const std::wstring& target, std::wstring& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TempPathBeside(target);
    HANDLE handle = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// The new table exists beside the target only while Commit runs.
class ReplacingWriter : public BufferedWriter {
 public:
  explicit ReplacingWriter(std::wstring target) : target_(std::move(target)) {}

 protected:
  bool Store(const std::string& bytes) override {
    std::wstring tempPath;
    Handle temp(CreateTemp(target_, tempPath));
    if (!temp.ok()) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
      DWORD wrote = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      written = WriteFile(temp.get(), bytes.data() + done, chunk, &wrote, nullptr) && wrote > 0;
      done += wrote;
    }
    written = written && FlushFileBuffers(temp.get());
    written = temp.Close() && written;
    if (!written || !MoveFileExW(tempPath.c_str(), target_.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DeleteFileW(tempPath.c_str());
      return false;
    }
    return true;
  }

 private:
  std::wstring target_;
};

bool Identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.ok() && GetFileInformationByHandle(file.get(), &info);
}

}  // namespace

bool WindowsTextFiles::FileExists(std::u16string_view path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsTextFiles::SameFile(std::u16string_view a, std::u16string_view b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return Identity(Wide(a), first) && Identity(Wide(b), second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

std::unique_ptr<TextReader> WindowsTextFiles::OpenTextFile(std::u16string_view path) {
  std::wstring wide = Wide(path);
  if (IsFolder(wide)) return nullptr;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<LineReader>(std::make_unique<HandleSource>(handle));
}

std::unique_ptr<TextWriter> WindowsTextFiles::CreateTextFile(std::u16string_view path) {
  std::wstring target = Wide(path);
  if (IsFolder(target)) return nullptr;  // a folder cannot become the table
  // Make sure now that the folder takes a new file, so the run stops before any work if not.
  std::wstring probe;
  HANDLE handle = CreateTemp(target, probe);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  CloseHandle(handle);
  DeleteFileW(probe.c_str());
  return std::make_unique<ReplacingWriter>(target);
}

}  // namespace kelvora
