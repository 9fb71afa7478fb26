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

// Whether the system takes `path` in the current directory: on POSIX one that does not start
// with "/"; on Windows one that starts with neither a separator nor a drive ("logs\1.dat" is,
// "C:\x", "\\srv\x", "\x" and "C:x" are not).
bool IsRelativePath(std::u16string_view path);
// The path the system opens for `path` in `directory`: the path itself when it is not relative
// or the directory is not known. For messages only; files are always opened as given.
std::u16string PathTried(std::u16string_view path, const std::u16string& directory);

}  // namespace kelvora
