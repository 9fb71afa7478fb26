#include "check/log_scan.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "check/post_fields.h"
#include "names/name_fold.h"
#include "platform/cp932.h"
#include "platform/log_path.h"
#include "platform/utf8.h"
#include "run/parallel_for.h"

namespace kelvora::check {
namespace {

bool Read(VoteState state) {
  return state == VoteState::kTimed || state == VoteState::kNoTime;
}

// What one log is asked for: the posts votes were read from, and per post the characters whose
// name is looked for in it and its two neighbours.
struct Wanted {
  std::unordered_set<std::int32_t> posts;
  std::unordered_map<std::int32_t, std::vector<std::size_t>> characters;
};

std::vector<Wanted> WantedPosts(const PollRecord& poll) {
  std::vector<Wanted> wanted(poll.keys.size());
  for (std::size_t c = 0; c < poll.characters.size(); ++c) {
    for (const CheckedVote& vote : poll.characters[c].votes) {
      if (!Read(vote.state) || vote.log < 0 ||
          static_cast<std::size_t>(vote.log) >= wanted.size() || vote.post < 0) {
        continue;
      }
      Wanted& log = wanted[vote.log];
      log.posts.insert(vote.post);
      std::vector<std::size_t>& charas = log.characters[vote.post];
      if (charas.empty() || charas.back() != c) charas.push_back(c);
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

class LogScanner {
 public:
  LogScanner(const Wanted& wanted, const std::vector<std::vector<std::u16string>>& names)
      : wanted_(wanted), names_(names) {}

  LogScan Scan(std::u16string_view path, TextFiles& files) {
    std::unique_ptr<TextReader> reader = files.OpenTextFile(LogPathForSystem(path));
    if (!reader) return std::move(scan_);
    bool utf8 = true;
    bool nonAscii = false;
    while (!reader->AtEndOfStream()) {
      bool lineEnds = false;
      const std::string_view line = reader->ReadLinePiece(kLongLine, lineEnds);
      if (utf8 && !IsAsciiOnly(line)) {
        nonAscii = true;
        utf8 = IsValidUtf8(line);
      }
      const std::optional<std::string_view> third = ThirdField(line);
      if (third && BeginsWithDate(*third)) {
        ++scan_.dated;
      } else if (third && IsDeleted(DecodeCp932(KeptField(*third)))) {
        ++scan_.deleted;
      }
      const std::optional<std::string_view> fourth = FourthField(line);
      if (fourth && BeginsWithDate(*fourth)) ++scan_.datedFourth;
      if (third && wanted_.posts.contains(scan_.lines)) {
        scan_.fields.emplace(scan_.lines, DecodeCp932(KeptField(*third)));
      }
      if (fourth && !wanted_.characters.empty()) LookForNames(*fourth);
      ++scan_.lines;
      while (!lineEnds) reader->ReadLinePiece(kLongLine, lineEnds);
    }
    scan_.read = reader->ok();
    scan_.utf8 = utf8 && nonAscii;
    return std::move(scan_);
  }

 private:
  // The body of line scan_.lines is the body before, of, or after a voted post.
  void LookForNames(std::string_view body) {
    const std::int32_t line = scan_.lines;
    std::u16string folded;
    for (std::int32_t offset : {1, 0, -1}) {
      const std::int32_t post = line + offset;
      auto wanting = wanted_.characters.find(post);
      if (wanting == wanted_.characters.end()) continue;
      if (folded.empty()) folded = FoldName(DecodeCp932(body));
      const std::uint8_t bit = offset == 1 ? kNameBefore : offset == 0 ? kNameHere : kNameAfter;
      for (std::size_t chara : wanting->second) {
        if (names_[chara].empty()) continue;  // no name to look for: nothing is told
        std::uint8_t& found = scan_.names[NameKey(post, chara)];
        for (const std::u16string& name : names_[chara]) {
          if (!name.empty() && folded.find(name) != std::u16string::npos) {
            found |= bit;
            break;
          }
        }
      }
    }
  }

  const Wanted& wanted_;
  const std::vector<std::vector<std::u16string>>& names_;
  LogScan scan_;
};

}  // namespace

std::vector<std::u16string> NamesToFind(const CheckedCharacter& chara) {
  std::vector<std::u16string> names;
  auto add = [&](std::u16string_view name) {
    std::u16string folded = FoldName(name);
    if (folded.empty()) return;
    for (const std::u16string& known : names) {
      if (known == folded) return;
    }
    names.push_back(std::move(folded));
  };
  add(chara.name);
  // A name cut from a template ("■【キャラクター】春野さくら" gives "ー】春野さくら").
  const std::size_t start = chara.name.find_first_not_of(u"】」』）)］]：:ー－-・、。 　");
  add(std::u16string_view(chara.name).substr(std::min(start, chara.name.size())));
  add(std::u16string_view(chara.name).substr(0, chara.name.find_first_of(u"@＠")));
  for (const std::u16string& alias : chara.aliases) add(alias);
  return names;
}

std::vector<LogScan> ScanLogs(const PollRecord& poll, TextFiles& files) {
  const std::vector<Wanted> wanted = WantedPosts(poll);
  std::vector<std::vector<std::u16string>> names;
  names.reserve(poll.characters.size());
  for (const CheckedCharacter& chara : poll.characters) names.push_back(NamesToFind(chara));
  std::vector<LogScan> scans(poll.keys.size());
  auto scan = [&](std::size_t i) {
    if (i < poll.logPaths.size()) {
      scans[i] = LogScanner(wanted[i], names).Scan(poll.logPaths[i], files);
    }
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
