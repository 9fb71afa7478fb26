#pragma once

// The one place where a path the run builds in its own form (the log folder, "\", the key,
// ".dat") becomes a path of the system the program runs on. Only such paths take "\" as the
// separator: a path a user gives is used exactly as given.
//   POSIX:   "logs\1072915200.dat" -> "logs/1072915200.dat"
//   Windows: "logs\1072915200.dat" -> "logs\1072915200.dat"

#include <algorithm>
#include <string>
#include <string_view>

namespace kelvora {

inline std::u16string LogPathForSystem(std::u16string_view path) {
  std::u16string system(path);
#ifndef _WIN32
  std::replace(system.begin(), system.end(), u'\\', u'/');
#endif
  return system;
}

}  // namespace kelvora
