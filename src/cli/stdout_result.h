#pragma once

// Whether an output written to stdout (--ranking -, --report -, --votes -) got there. A disk that
// is full or an I/O error is reported as any file's failure; a stdout that is closed or whose
// reader has gone (EBADF, EPIPE) stays quiet, as for the status lines: the run's files are in
// place whatever becomes of stdout.

#include <iosfwd>

#include "platform/file_result.h"

namespace kelvora {

// Before the output: forgets a failure of earlier writes, so that its own failure is seen.
void BeginStdout(std::ostream& out);
// After it: worked, or the system's reason.
FileResult EndStdout(std::ostream& out);

}  // namespace kelvora
