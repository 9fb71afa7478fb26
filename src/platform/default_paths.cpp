#include "platform/default_paths.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/utf8.h"

namespace kelvora {

std::u16string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::u16string();
    buffer.resize(buffer.size() * 2);
  }
  return FromUtf8(buffer.data());
}

std::u16string DefaultInputPath(const std::u16string& directory) {
  return directory + kPathSeparator + u"graphbase.txt";
}

std::u16string DefaultOutputPath(const std::u16string& directory) {
  return directory + kPathSeparator + u"goutput.txt";
}

}  // namespace kelvora
