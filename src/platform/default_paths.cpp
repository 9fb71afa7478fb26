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
  if (length == 0 || length >= buffer.size()) return std::u16string();
  return std::u16string(buffer.begin(), buffer.begin() + length);
}
#else
std::u16string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::u16string();
    buffer.resize(buffer.size() * 2);
  }
  return FromUtf8(buffer.data());
}
#endif

std::u16string DefaultInputPath(const std::u16string& directory) {
  return directory + kPathSeparator + u"graphbase.txt";
}

std::u16string DefaultOutputPath(const std::u16string& directory) {
  return directory + kPathSeparator + u"goutput.txt";
}

}  // namespace kelvora
