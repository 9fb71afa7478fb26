#pragma once

// The paths a front end starts with: the control file and the table in the current directory.
// The separator is added whatever the directory ends with, so a root directory gives it twice
// ("/" -> "//graphbase.txt"), the form users of the tool know. A directory that cannot be
// determined gives the bare names, which the system takes in the current directory. On POSIX the
// directory's bytes are kept exactly (see PathFromBytes), so the defaults name the real files.

#include <string>

namespace kelvora {

#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

std::u16string CurrentDirectory();  // empty when it cannot be determined
std::u16string DefaultInputPath(const std::u16string& directory);
std::u16string DefaultOutputPath(const std::u16string& directory);

}  // namespace kelvora
