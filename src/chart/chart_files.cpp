#include "chart/chart_files.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#ifndef _WIN32
#include "platform/posix_text_files.h"
#endif

namespace kelvora {
namespace {

std::filesystem::path SystemPath(std::u16string_view path) {
#ifdef _WIN32
  return std::filesystem::path(std::u16string(path));
#else
  std::string native;
  NativePath(path, native);  // a path it cannot name stays empty, and opening it then fails
  return std::filesystem::path(native);
#endif
}

}  // namespace

bool NativeChartFiles::Replace(std::u16string_view path, std::string_view bytes) {
  static std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path target = SystemPath(path);
  const std::size_t slash = path.find_last_of(u"\\/");
  const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  std::u16string tempPath(path.substr(0, nameStart));
  tempPath += u".";
  tempPath += path.substr(nameStart);
  tempPath += u".kelvora-";
  for (char digit : std::to_string(random() % 1000000000)) tempPath += static_cast<char16_t>(digit);
  const std::filesystem::path temp = SystemPath(tempPath);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

}  // namespace kelvora
