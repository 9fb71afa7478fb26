#include <unistd.h>

#include <exception>
#include <iostream>

#include "cli/cli.h"
#include "platform/default_paths.h"
#include "platform/posix_text_files.h"

int main(int argc, char** argv) {
  try {
    kelvora::PosixTextFiles files;
    kelvora::CliContext context{
        std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, kelvora::CurrentDirectory(),
        files};
    return kelvora::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
  } catch (const std::exception& error) {
    // Only the system itself fails this way (no CP932 converter, no memory left).
    std::cerr << "kelvora-cli: " << error.what() << '\n';
    return kelvora::kExitStopped;
  }
}
