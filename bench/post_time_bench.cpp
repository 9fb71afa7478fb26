// Micro-benchmarks: the post time of one thread-log line, both ways, and loading one log.

#include <benchmark/benchmark.h>

#include <string>

#include "logs/cres.h"
#include "logs/post_time.h"
#include "platform/cp932.h"
#include "support/memory_text_files.h"

namespace {

// Held in CP932, the form in which PostTimeOfBytes takes a line.
const std::string kLine = kelvora::EncodeCp932(
    u"名無しさん<>sage<>2004/01/09(金) 02:17:51 ID:c27ed4d57b<>本文です <br> 投票 1234<>");

void BM_PostTimeOfBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kelvora::PostTimeOfBytes(kLine));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(BM_PostTimeOfBytes);

void BM_PostTimeDecoded(benchmark::State& state) {
  // Decoding stays inside the timed loop, since its cost is part of this way of reading the time.
  for (auto _ : state) benchmark::DoNotOptimize(kelvora::PostTime(kelvora::DecodeCp932(kLine)));
  // Counts the CP932 bytes, not the decoded characters, so the throughput compares directly with
  // BM_PostTimeOfBytes.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(BM_PostTimeDecoded);

void BM_LoadLog(benchmark::State& state) {
  kelvora::MemoryTextFiles files;
  std::string log;
  for (int i = 0; i < 5000; ++i) log += kLine + "\r\n";
  files.Put(u"logs/1.dat", log);
  const auto scan = state.range(0) ? kelvora::LineScan::kDecoded : kelvora::LineScan::kBytes;
  for (auto _ : state) {
    // A fresh object each time makes every iteration a full load: name the file, read it, call
    // Transfar, then ask for a time.
    kelvora::CRes res;
    res.SetFileName(u"logs", u"1");
    benchmark::DoNotOptimize(res.ReadDatFile(files, scan));
    res.Transfar();
    // Indexes start at 0, so 4999 is the last of the 5000 lines.
    benchmark::DoNotOptimize(res.ReadTime(4999));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(log.size()));
}
BENCHMARK(BM_LoadLog)->Arg(0)->Arg(1)->ArgName("decoded");

}  // namespace
