#pragma once

// The check's own pass over the thread logs, made only when a check is asked for: the third
// field of every post a vote was read from, and how many lines of each log look like this
// board's format (a date at the start of the third field) or like a raw log of another board
// (the date one field later). Reads through the platform's text files, like the run.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/poll_record.h"
#include "platform/text_files.h"

namespace kelvora::check {

struct LogScan {
  bool read = false;         // the log could be opened and read to its end
  std::int32_t lines = 0;    // lines read
  std::int32_t dated = 0;    // lines whose third field begins with a date
  std::int32_t deleted = 0;  // lines of deleted posts (削除, あぼーん), which have no date
  std::int32_t datedFourth = 0;                             // lines whose fourth field does
  std::unordered_map<std::int32_t, std::u16string> fields;  // voted post -> its third field
};

// One LogScan per key of `poll`, in key order.
std::vector<LogScan> ScanLogs(const PollRecord& poll, TextFiles& files);

}  // namespace kelvora::check
