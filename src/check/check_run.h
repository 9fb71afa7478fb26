#pragma once

// The check of one finished run: its record (from a run made with RunOptions::keepVotes), the
// second read of its control file and of its logs, and the findings, kept together for the report,
// the vote table and the window.

#include <vector>

#include "check/control_scan.h"
#include "check/findings.h"
#include "check/log_scan.h"
#include "check/poll_record.h"
#include "platform/text_files.h"
#include "run/run_result.h"

namespace kelvora::check {

struct PollCheck {
  PollRecord record;
  ControlScan control;
  std::vector<LogScan> scans;
  CheckResult result;
};

PollRecord RecordOfRun(const RunResult& run);
PollCheck CheckRun(const RunResult& run, TextFiles& files, const CheckOptions& options = {});

}  // namespace kelvora::check
