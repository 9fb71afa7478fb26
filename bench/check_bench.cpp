// Micro-benchmarks of the vote check on a synthetic poll held in memory: the check alone (the
// second read of the logs and the findings) and the report's rows, at two sizes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "check/check_run.h"
#include "check/report.h"
#include "platform/utf8.h"
#include "platform/window_services.h"
#include "poll_generator.h"
#include "run/run.h"
#include "support/memory_text_files.h"

namespace {

class QuietWindow : public kelvora::WindowServices {
 public:
  void ClearStatus() override {}
  void PrintLine(std::u16string_view) override {}
  void ShowMessage(std::u16string_view text) override { message = text; }
  bool AskOkCancel(std::u16string_view) override { return true; }
  std::u16string message;
};

// The generated poll's files, copied into memory so that the disk plays no part.
struct Poll {
  Poll(long logs, long characters, long votes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvora-check-bench-" + std::to_string(logs));
    kelvora::bench::WritePoll(dir, logs, 2000, characters, votes);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files.Put(entry.path().generic_u16string(),
                std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::filesystem::remove_all(dir);
    QuietWindow window;
    kelvora::RunOptions options;
    options.keepVotes = true;
    // The control file names the logs' folder by its full path.
    result = kelvora::Run((dir / "graphbase.txt").generic_u16string(),
                          (dir / "goutput.txt").generic_u16string(), window, files, options);
    message = window.message;
  }
  kelvora::MemoryTextFiles files;
  kelvora::RunResult result;
  std::u16string message;  // why the run stopped, if it did
};

Poll& PollOf(long size) {
  static Poll small(10, 50, 100);   // 5,000 votes
  static Poll large(50, 200, 500);  // 100,000 votes
  return size == 0 ? small : large;
}

void BM_CheckRun(benchmark::State& state) {
  Poll& poll = PollOf(state.range(0));
  if (poll.result.outcome != kelvora::RunOutcome::kFinished) {
    state.SkipWithError(kelvora::ToUtf8(poll.message).c_str());
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvora::check::CheckRun(poll.result, poll.files).result.findings);
  }
}
BENCHMARK(BM_CheckRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReportRows(benchmark::State& state) {
  Poll& poll = PollOf(state.range(0));
  const kelvora::check::PollCheck check = kelvora::check::CheckRun(poll.result, poll.files);
  state.counters["findings"] = static_cast<double>(check.result.findings.size());
  for (auto _ : state) {
    std::size_t bytes = 0;
    kelvora::check::FindingRows(check.result.findings, [&](const kelvora::check::Row& row) {
      bytes += kelvora::check::Utf8TsvRow(row).size();
    });
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReportRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
