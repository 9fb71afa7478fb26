/*
 * Gives the program its arguments as UTF-8 and swaps the buffers of std::cout and std::cerr for
 * ones that write to the console. Text gathers in a ConsoleBuf until a line break or a flush and
 * then goes out as UTF-16. ConsoleStreams owns these buffers and has to live as long as text is
 * written through them.
 */
#include "cli/windows_console.h"

#include <windows.h>
// (shellapi.h needs windows.h before it: a block of its own, so sorting keeps the order)
#include <io.h>
#include <shellapi.h>

#include <iostream>

#include "platform/utf8.h"

namespace kelvora {
namespace {

// GetConsoleMode fails for a file or a pipe, so a redirected stream keeps its own buffer.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Collects UTF-8 text and writes whole lines to the console as UTF-16.
class ConsoleBuf : public std::streambuf {
 public:
  explicit ConsoleBuf(HANDLE console) : console_(console) {}

 protected:
  // Single bytes are held back, since a character may arrive in pieces: "あ" is three bytes in
  // UTF-8 and cannot be converted from one of them.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      pending_ += static_cast<char>(c);
      if (c == '\n') Flush();
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    // A break anywhere in the text sends all that is pending, also what follows the break.
    if (pending_.find('\n') != std::string::npos) Flush();
    return n;
  }
  int sync() override {
    Flush();
    return 0;
  }

 private:
  void Flush() {
    if (pending_.empty()) return;
    std::u16string text = FromUtf8(pending_);
    pending_.clear();
    DWORD written = 0;
    WriteConsoleW(console_, reinterpret_cast<const wchar_t*>(text.data()),
                  static_cast<DWORD>(text.size()), &written, nullptr);
  }

  HANDLE console_;
  std::string pending_;
};

}  // namespace

std::vector<std::string> Utf8Arguments() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // When CommandLineToArgvW fails, `argv` is null and the list comes back empty.
  for (int i = 1; argv && i < count; ++i) {
    std::wstring arg = argv[i];
    args.push_back(ToUtf8(std::u16string(arg.begin(), arg.end())));
  }
  if (argv) LocalFree(argv);
  return args;
}

bool StdinIsConsole() {
  return _isatty(_fileno(stdin)) != 0;
}

ConsoleStreams::ConsoleStreams() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(out)) {
    out_ = std::make_unique<ConsoleBuf>(out);
    oldOut_ = std::cout.rdbuf(out_.get());
  }
  if (IsConsole(err)) {
    err_ = std::make_unique<ConsoleBuf>(err);
    oldErr_ = std::cerr.rdbuf(err_.get());
  }
}

ConsoleStreams::~ConsoleStreams() {
  // Flushed while the ConsoleBufs are still in place: text without a line break waits in them and
  // would be lost with them.
  std::cout.flush();
  std::cerr.flush();
  if (oldOut_) std::cout.rdbuf(oldOut_);
  if (oldErr_) std::cerr.rdbuf(oldErr_);
}

}  // namespace kelvora
