#include "extract/extract_logs.h"

#include <unordered_set>

#include "extract/extract_messages.h"
#include "platform/log_path.h"
#include "run/messages.h"
#include "run/parallel_for.h"

namespace kelvora::extract {
namespace {

constexpr std::size_t kLongestLine = std::size_t{1} << 20;

void ReadLog(const PostReader& reader, const NameMatcher& matcher, TextFiles& files,
             std::int32_t logIndex, LogPosts& log) {
  const std::u16string path = LogPathForSystem(log.path);
  if (FileResult probe = files.FileExists(path); !probe) {
    log.error = probe.problem() == FileResult::Problem::kMissing ? LogError::kMissing
                                                                 : LogError::kCannotOpen;
    log.why = probe;
    return;
  }
  std::unique_ptr<TextReader> lines = files.OpenTextFile(path, log.why);
  if (!lines) {
    log.error = LogError::kCannotOpen;
    return;
  }
  LineShape shape;
  while (!lines->AtEndOfStream()) {
    if (log.lines == CRes::kMaxLines) {
      log.error = LogError::kTooManyLines;  // its posts could not be voted for
      return;
    }
    // No board keeps a post of a mebibyte: a longer line is read from its first MiB, and the rest
    // is passed over, so that one broken log cannot take the memory of a poll.
    bool ends = false;
    std::optional<Post> post = reader.Read(lines->ReadLinePiece(kLongestLine, ends), shape);
    while (!ends) lines->ReadLinePiece(kLongestLine, ends);
    if (post) {
      post->log = logIndex;
      post->index = log.lines;
      log.posts.push_back(MatchPost(std::move(*post), matcher));
    }
    log.postsRead += shape.post;
    log.dated += shape.dated;
    log.deleted += shape.deleted;
    log.datedFourth += shape.datedFourth;
    ++log.lines;
  }
  if (!lines->ok()) log.error = LogError::kReadFailed;
  log.posts.shrink_to_fit();  // held to the end: no room to spare
}

}  // namespace

std::vector<LogPosts> ReadLogs(std::u16string_view folder, const std::vector<std::u16string>& keys,
                               const PostReader& reader, const NameMatcher& matcher,
                               TextFiles& files, int threads) {
  std::vector<LogPosts> logs(keys.size());
  std::unordered_set<std::u16string> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    CRes names;
    names.SetFileName(folder, keys[i]);
    logs[i].path = names.FileName;
    logs[i].skipped = !seen.insert(keys[i]).second;
  }
  const std::size_t workers = threads > 0 ? static_cast<std::size_t>(threads) : UsableCpus();
  ParallelFor(logs.size(), workers, [&](std::size_t i) {
    if (!logs[i].skipped) ReadLog(reader, matcher, files, static_cast<std::int32_t>(i), logs[i]);
  });
  return logs;
}

std::optional<std::u16string> LogsFault(const std::vector<LogPosts>& logs,
                                        const std::vector<std::u16string>& keys) {
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const LogPosts& log = logs[i];
    if (log.error != LogError::kNone) {
      return messages::LogFailed(log.error, log.path, keys[i], log.why);
    }
    // As the check judges a log's format: deleted posts have a date in no format.
    const std::int64_t live = log.lines - log.deleted;
    if (!log.skipped && live > 0 && log.dated * 2 < live) {
      return ForeignLog(log.path, keys[i], log.lines, log.dated, log.datedFourth * 2 >= live);
    }
  }
  return std::nullopt;
}

}  // namespace kelvora::extract
