#pragma once

// The thread logs of an extraction, found as the run finds them (the folder, "\", the key,
// ".dat"), each read once in one pass over its bytes, several at a time: of every log, the
// posts that hold a marker with their names matched, the count of all its posts, and what its
// format check needs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extract/post_decision.h"
#include "extract/post_reader.h"
#include "logs/cres.h"
#include "platform/text_files.h"

namespace kelvora::extract {

struct LogPosts {
  std::u16string path;             // as the run builds it
  std::vector<DecidedPost> posts;  // those holding a marker, matched, in line order
  std::int64_t postsRead = 0;
  std::int32_t lines = 0;
  std::int32_t dated = 0;  // lines whose third field begins with a date
  std::int32_t deleted = 0;
  std::int32_t datedFourth = 0;
  LogError error = LogError::kNone;
  FileResult why;
  bool skipped = false;  // a key named again on line 3: its log is read only the first time
};

// One per key of `keys`, in key order; `threads` 0 means as many as the CPUs allow.
std::vector<LogPosts> ReadLogs(std::u16string_view folder, const std::vector<std::u16string>& keys,
                               const PostReader& reader, const NameMatcher& matcher,
                               TextFiles& files, int threads);

// The message of the first log, in key order, that cannot be read or is in another format.
std::optional<std::u16string> LogsFault(const std::vector<LogPosts>& logs,
                                        const std::vector<std::u16string>& keys);

}  // namespace kelvora::extract
