#include <exception>
#include <iostream>

#include "cli/cli.h"
#include "platform/default_paths.h"
#include "platform/native_text_files.h"

#ifdef _WIN32
#include "cli/windows_console.h"
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
  try {
    kelvora::NativeTextFiles files;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    kelvora::ConsoleStreams console;
    const std::vector<std::string> args = kelvora::Utf8Arguments();
    const bool interactive = kelvora::StdinIsConsole();
#else
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool interactive = ::isatty(STDIN_FILENO) == 1;
#endif
    kelvora::CliContext context{std::cin, std::cout, std::cerr, interactive,
                                kelvora::CurrentDirectory(), files};
    return kelvora::RunCli(args, context);
  } catch (const std::exception& error) {
    // Only the system itself fails this way (no memory left, no threads to be had).
    std::cerr << "kelvora-cli: " << error.what() << '\n';
    return kelvora::kExitStopped;
  }
}
