#include "check/log_scan.h"

#include <algorithm>
#include <new>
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

// A line is looked at only up to this length, as the run times it: a longer one's start holds
// its first fields, and the rest is skipped.
constexpr std::size_t kLongLine = 1 << 20;
// Of a voted post's third field this much is kept ("2004/01/01(木) 12:34:56.07 ID:AbCd1234" is
// 38 bytes): a huge field costs no more memory than a real one, and the report quotes less.
constexpr std::size_t kKeptField = 4096;

// The field's start, at most kKeptField bytes, not cut inside a double-byte character.
std::string_view KeptField(std::string_view field) {
  std::size_t kept = 0;
  while (kept < field.size()) {
    const auto byte = static_cast<unsigned char>(field[kept]);
    const std::size_t step =
        (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 2 : 1;
    if (kept + step > kKeptField) break;
    kept += step;
  }
  return field.substr(0, std::min(kept, field.size()));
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
    bool lineEnds = false;
    const std::string_view line = reader->ReadLinePiece(kLongLine, lineEnds);
    const std::optional<std::string_view> third = ThirdField(line);
    if (third && BeginsWithDate(*third)) {
      ++scan.dated;
    } else if (third && IsDeleted(DecodeCp932(KeptField(*third)))) {
      ++scan.deleted;
    }
    const std::optional<std::string_view> fourth = FourthField(line);
    if (fourth && BeginsWithDate(*fourth)) ++scan.datedFourth;
    if (third && wanted.contains(scan.lines)) {
      scan.fields.emplace(scan.lines, DecodeCp932(KeptField(*third)));
    }
    ++scan.lines;
    while (!lineEnds) reader->ReadLinePiece(kLongLine, lineEnds);
  }
  scan.read = reader->ok();
  return scan;
}

}  // namespace

std::vector<LogScan> ScanLogs(const PollRecord& poll, TextFiles& files) {
  const std::vector<std::unordered_set<std::int32_t>> wanted = VotedPosts(poll);
  std::vector<LogScan> scans(poll.keys.size());
  auto scan = [&](std::size_t i) {
    if (i < poll.logPaths.size()) scans[i] = ScanLog(poll.logPaths[i], wanted[i], files);
  };
  try {
    ParallelFor(scans.size(), UsableCpus(), scan);
  } catch (const std::bad_alloc&) {
    // The threads' own memory may be what ran out, as in the run: once more in this thread.
    ParallelFor(scans.size(), 1, scan);
  }
  return scans;
}

}  // namespace kelvora::check
