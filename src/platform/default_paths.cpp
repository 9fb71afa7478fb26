/*
 * Finds the current directory and builds paths on it, by separate code where the platforms differ.
 * A failed lookup yields an empty directory, which the path builders answer with the bare name or
 * path.
 */
#include "platform/default_paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <vector>

#include "platform/utf8.h"

namespace kelvora {

#ifdef _WIN32
std::u16string CurrentDirectory() {
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::vector<wchar_t> buffer(size + 1);
  DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  // Success gives the length without the terminating null; if the directory grew longer since the
  // first call, the size needed comes back instead and fails here.
  if (length == 0 || length >= buffer.size()) return std::u16string();
  return std::u16string(buffer.begin(), buffer.begin() + length);
}
#else
std::u16string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // ERANGE means only that the buffer is too small, so it doubles and tries again; other errors
  // give an empty result.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::u16string();
    buffer.resize(buffer.size() * 2);
  }
  return PathFromBytes(buffer.data());
}
#endif

namespace {

// Without a known directory the bare name still names the file in the current one, where the
// separator alone would name one in the root.
std::u16string InDirectory(const std::u16string& directory, std::u16string_view name) {
  return directory.empty() ? std::u16string(name)
                           : directory + kPathSeparator + std::u16string(name);
}

}  // namespace

std::u16string DefaultInputPath(const std::u16string& directory) {
  return InDirectory(directory, u"graphbase.txt");
}

std::u16string DefaultOutputPath(const std::u16string& directory) {
  return InDirectory(directory, u"goutput.txt");
}

bool IsRelativePath(std::u16string_view path) {
#ifdef _WIN32
  auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  if (!path.empty() && separator(path[0])) return false;
  return !(path.size() >= 2 && path[1] == u':');  // "C:x" is in C:'s own current folder
#else
  return path.empty() || path[0] != u'/';
#endif
}

std::u16string PathTried(std::u16string_view path, const std::u16string& directory) {
  if (directory.empty() || !IsRelativePath(path)) return std::u16string(path);
  // Unlike in the default paths, no second separator is added: "/" and "a.txt" give "/a.txt". On
  // Windows a trailing "/" counts as well.
  const bool ends = directory.back() == kPathSeparator || directory.back() == u'/';
  return directory + (ends ? u"" : std::u16string(1, kPathSeparator)) + std::u16string(path);
}

}  // namespace kelvora
