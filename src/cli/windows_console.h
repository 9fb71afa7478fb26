#pragma once

// What kelvora-cli needs from a Windows console: its arguments as UTF-8 whatever the ANSI code
// page, and output that shows Japanese on the console (WriteConsoleW) while staying UTF-8 bytes
// when redirected to a file or a pipe.

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace kelvora {

// The arguments after the program name.
std::vector<std::string> Utf8Arguments();

bool StdinIsConsole();

// While alive, std::cout and std::cerr write to the console with WriteConsoleW when they are
// attached to one; otherwise they are left alone.
class ConsoleStreams {
 public:
  ConsoleStreams();
  ~ConsoleStreams();
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

 private:
  std::unique_ptr<std::streambuf> out_, err_;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldErr_ = nullptr;
};

}  // namespace kelvora
