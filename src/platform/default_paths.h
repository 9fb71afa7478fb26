#pragma once

// The paths a front end starts with: the control file and the table in the current directory.
// The separator is added whatever the directory ends with, so a root directory gives it twice
// ("/" -> "//graphbase.txt"), the form users of the tool know.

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
