#pragma once

// The text files of the system the program runs on.

#ifdef _WIN32
#include "platform/windows_text_files.h"
namespace kelvora {
using NativeTextFiles = WindowsTextFiles;
}
#else
#include "platform/posix_text_files.h"
namespace kelvora {
using NativeTextFiles = PosixTextFiles;
}
#endif
