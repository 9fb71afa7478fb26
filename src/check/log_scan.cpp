#include "check/log_scan.h"

#include <unordered_set>

#include "check/post_fields.h"
#include "platform/cp932.h"
#include "platform/log_path.h"
#include "run/parallel_for.h"

namespace kelvora::check {
namespace {

// The posts each log was asked for by a vote that read it.
std::vector<std::unordered_set<std::int32_t>> VotedPosts(const PollRecord& poll) {
  std::vector<std::unordered_set<std::int32_t>> wanted(poll.keys.size());
  for (const CheckedCharacter& chara : poll.characters) {
    for (const CheckedVote& vote : chara.votes) {
      if ((vote.state == VoteState::kTimed || vote.state == VoteState::kNoTime) && vote.log >= 0 &&
          static_cast<std::size_t>(vote.log) < wanted.size() && vote.post >= 0) {
        wanted[vote.log].insert(vote.post);
      }
    }
  }
  return wanted;
}

bool IsDeleted(std::u16string_view field) {
  return field.find(u"削除") != field.npos || field.find(u"あぼーん") != field.npos;
}

LogScan ScanLog(std::u16string_view path, const std::unordered_set<std::int32_t>& wanted,
                TextFiles& files) {
  LogScan scan;
  std::unique_ptr<TextReader> reader = files.OpenTextFile(LogPathForSystem(path));
  if (!reader) return scan;
  while (!reader->AtEndOfStream()) {
    const std::string_view line = reader->ReadLineBytes();
    const std::optional<std::string_view> third = ThirdField(line);
    if (third && BeginsWithDate(*third)) {
      ++scan.dated;
    } else if (third && IsDeleted(DecodeCp932(*third))) {
      ++scan.deleted;
    }
    const std::optional<std::string_view> fourth = FourthField(line);
    if (fourth && BeginsWithDate(*fourth)) ++scan.datedFourth;
    if (third && wanted.contains(scan.lines)) scan.fields.emplace(scan.lines, DecodeCp932(*third));
    ++scan.lines;
  }
  scan.read = reader->ok();
  return scan;
}

}  // namespace

std::vector<LogScan> ScanLogs(const PollRecord& poll, TextFiles& files) {
  const std::vector<std::unordered_set<std::int32_t>> wanted = VotedPosts(poll);
  std::vector<LogScan> scans(poll.keys.size());
  ParallelFor(scans.size(), UsableCpus(), [&](std::size_t i) {
    if (i < poll.logPaths.size()) scans[i] = ScanLog(poll.logPaths[i], wanted[i], files);
  });
  return scans;
}

}  // namespace kelvora::check
