#include <exception>
#include <iostream>

#include "cli/chart_command.h"
#include "cli/cli.h"
#include "platform/default_paths.h"
#include "platform/native_text_files.h"

#if defined(KELVORA_PNG_MODULE)
#include "png/png_loader.h"
#elif defined(KELVORA_HAVE_PNG) && defined(_WIN32)
#include "chart_gdiplus/gdiplus_png.h"
#endif
#ifdef _WIN32
#include <io.h>
#include <stdio.h>

#include "cli/windows_console.h"
#else
#include <signal.h>
#include <unistd.h>

#include "platform/posix_temp_file.h"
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
    const bool outIsTerminal = _isatty(_fileno(stdout)) != 0;
#else
    // A closed stdout must not kill a run whose table is already in place: the write fails
    // instead, and the exit status still says how the run ended.
    ::signal(SIGPIPE, SIG_IGN);
    kelvora::RemoveTempFilesOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool interactive = ::isatty(STDIN_FILENO) == 1;
    const bool outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
#endif
    kelvora::CliContext context{
        std::cin, std::cout,    std::cerr, interactive, kelvora::CurrentDirectory(),
        files,    outIsTerminal};
    // Pictures go through the run's files, so that none replaces a file the run read.
    kelvora::NativeChartFiles chartFiles(files);
    kelvora::ChartOutput charts{chartFiles, {}};
#if defined(KELVORA_PNG_MODULE)
    charts.png = kelvora::PngModuleEncoder(kelvora::PngModuleFolders());
#elif defined(KELVORA_HAVE_PNG) && defined(_WIN32)
    charts.png = kelvora::GdiplusPng;
#endif
    return kelvora::RunCli(args, context, charts);
  } catch (const std::exception& error) {
    // Only the system itself fails this way (no memory left, no threads to be had).
    std::cerr << "kelvora-cli: " << error.what() << '\n';
    return kelvora::kExitStopped;
  }
}
