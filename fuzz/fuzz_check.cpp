// Fuzzes the vote check on one thread log: the bytes are the log, every line of it is voted for
// once and its first line twice, as the run would record them; the check, its report and its
// vote table must come through any log, and find every vote the tally gave no time.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "check/findings.h"
#include "check/log_scan.h"
#include "check/report.h"
#include "logs/post_time.h"
#include "support/memory_text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  kelvora::MemoryTextFiles files;
  files.Put(u"logs/1.dat", bytes);

  kelvora::check::PollRecord poll;
  poll.keys = {u"1", u"1"};
  poll.logPaths = {u"logs\\1.dat", u"logs\\1.dat"};
  kelvora::check::CheckedCharacter& chara = poll.characters.emplace_back();
  chara.name = u"A";
  chara.line = 4;
  std::int32_t lines = 0;
  std::size_t noTime = 0;
  auto reader = files.OpenTextFile(u"logs/1.dat");
  while (reader->AtEndOfStream() == false && lines < 2000) {
    const std::int32_t time = kelvora::PostTimeOfBytes(reader->ReadLineBytes());
    const auto state = time == kelvora::kNoTime ? kelvora::check::VoteState::kNoTime
                                                : kelvora::check::VoteState::kTimed;
    noTime += state == kelvora::check::VoteState::kNoTime;
    chara.votes.push_back({u"1-" + std::u16string(1, u'0'), 5, 0, lines, time, state});
    ++lines;
  }
  if (!chara.votes.empty()) chara.votes.push_back(chara.votes.front());
  poll.logLines = {lines, lines};

  const auto scans = kelvora::check::ScanLogs(poll, files);
  const auto result = kelvora::check::CheckPoll(poll, scans);
  std::size_t noTimeFound = 0;
  for (const auto& f : result.findings) {
    noTimeFound += f.kind == kelvora::check::Kind::kNoTime ||
                   (f.kind == kelvora::check::Kind::kClockForm &&
                    f.note.find(u"0:00 から") != std::u16string::npos);
  }
  const std::size_t listedTwice =
      !chara.votes.empty() && chara.votes.front().state == kelvora::check::VoteState::kNoTime;
  if (noTimeFound != noTime + listedTwice) std::abort();
  (void)kelvora::check::Utf8Tsv(kelvora::check::FindingTable(result.findings));
  (void)kelvora::check::Utf8Tsv(kelvora::check::VoteTable(poll, scans));
  return 0;
}
