#pragma once

// kelvora-cli's vote check (--report, --votes, --poll-date): after a finished run, writes the
// findings and every vote's result and prints the per-kind summary to stderr. (The check itself
// is made after every finished run, for the status line of what needs a look.) Files are CP932
// TSV with CR LF; "-" writes to stdout as UTF-8.

#include <optional>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "check/post_fields.h"
#include "cli/cli.h"
#include "run/run_result.h"

namespace kelvora {

struct CheckRequest {
  bool asked = false;                    // any of the check's options was given
  std::optional<std::u16string> report;  // --report
  std::optional<std::u16string> votes;   // --votes
  std::optional<check::PostDate> pollDate;
  bool skip = false;  // --no-check: no check after the run (a very large poll, run in a script)
};

// Takes args[i] (and its value, args[i + 1] or after "=") when it is one of the check's options,
// advancing i past what it took. Gives false with `problem` set when it is malformed; leaves
// `taken` false when args[i] is no option of the check.
bool TakeCheckOption(const std::vector<std::string>& args, std::size_t& i, CheckRequest& request,
                     bool& taken, std::string& problem);

// The check of a finished run; none when memory ran out, which is said on stderr when the check
// was asked for.
std::optional<check::PollCheck> CheckAfterRun(const RunResult& run, const CheckRequest& request,
                                              std::u16string_view input, CliContext& context);

// Writes what was asked for; false (with the reason on stderr) when a file could not be written.
bool WriteCheck(const check::PollCheck& poll, const CheckRequest& request,
                std::u16string_view input, std::u16string_view output, CliContext& context);

}  // namespace kelvora
