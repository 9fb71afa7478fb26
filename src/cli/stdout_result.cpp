/*
 * Brackets an output to stdout, so that its failure is told from earlier ones and gets its reason
 * from errno.
 */
#include "cli/stdout_result.h"

#include <cerrno>
#include <ostream>
#include <system_error>

#include "platform/utf8.h"

namespace kelvora {

void BeginStdout(std::ostream& out) {
  out.clear();
  errno = 0;
}

FileResult EndStdout(std::ostream& out) {
  // Flushed before the test, as a full disk may show only when buffered bytes are written.
  out.flush();
  if (out) return FileResult();
  const int error = errno != 0 ? errno : EIO;  // the stream's failure sets errno where it writes
  if (error == EPIPE || error == EBADF) return FileResult();
  return FileResult::Failed(FileResult::Problem::kSystem,
                            FromUtf8(std::generic_category().message(error)));
}

}  // namespace kelvora
