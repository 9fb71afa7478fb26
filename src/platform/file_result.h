#pragma once

// What became of a file operation: it worked, or why it did not. A result converts to true when
// it worked. A failure names its problem; where the system explained it, `detail` holds the
// system's own words ("Is a directory", "File name too long"), and for a table that would replace
// a file the run reads, the path that file was read by. The texts shown to the user are made
// from it in the run's messages.

#include <string>
#include <utility>

namespace kelvora {

class FileResult {
 public:
  enum class Problem {
    kNone,
    kMissing,        // nothing at all is at the path
    kFifo,           // a named pipe, not a file
    kDevice,         // a device, not a file
    kSocket,         // a socket, not a file
    kNulInName,      // a NUL character in the path: it names no file
    kReadInThisRun,  // the target is a file the run reads; detail: the path it was read by
    kSystem,         // detail: the system's explanation
  };

  FileResult() = default;  // it worked
  static FileResult Failed(Problem problem, std::u16string detail = {}) {
    FileResult result;
    result.problem_ = problem;
    result.detail_ = std::move(detail);
    return result;
  }

  explicit operator bool() const { return problem_ == Problem::kNone; }
  Problem problem() const { return problem_; }
  const std::u16string& detail() const { return detail_; }

 private:
  Problem problem_ = Problem::kNone;
  std::u16string detail_;
};

}  // namespace kelvora
