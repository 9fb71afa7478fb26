// Micro-benchmarks: the chart's layout and its SVG for polls of several sizes, all characters
// shown (the window's check list passes every one of them).

#include <benchmark/benchmark.h>

#include <string>

#include "chart/chart_layout.h"
#include "chart/svg_writer.h"

namespace {

// The table depends on nothing but the argument, so runs are comparable. Name suffixes run from A
// to Z and then start again, so names repeat from the 27th character on.
kelvora::ChartTable Poll(std::size_t characters) {
  kelvora::ChartTable table;
  table.title = u"人気投票";
  for (std::size_t c = 0; c < characters; ++c) {
    table.names.push_back(u"キャラクター" +
                          std::u16string(1, static_cast<char16_t>(u'A' + c % 26)));
    std::array<std::int32_t, kelvora::kHours> counts{};
    for (int h = 0; h < kelvora::kHours; ++h) {
      // Within a character the counts never fall as h grows. The slope c * 37 % 101 lies in 0 to
      // 100 and differs for the first 101 characters: c = 3 gives 10, so h = 6 holds 20, while c =
      // 0 stays flat at zero.
      counts[h] = static_cast<std::int32_t>((c * 37 % 101) * h / 3);
    }
    table.counts.push_back(counts);
  }
  return table;
}

kelvora::ChartOptions Everyone(std::size_t characters) {
  kelvora::ChartOptions options;
  // The optional must hold a list before the loop can push through it.
  options.characters.emplace();
  for (std::size_t c = 0; c < characters; ++c) options.characters->push_back(c);
  return options;
}

void BM_LayoutChart(benchmark::State& state) {
  const auto characters = static_cast<std::size_t>(state.range(0));
  const kelvora::ChartTable table = Poll(characters);
  const kelvora::ChartOptions options = Everyone(characters);
  for (auto _ : state) benchmark::DoNotOptimize(kelvora::LayoutChart(table, options));
}
BENCHMARK(BM_LayoutChart)->Arg(10)->Arg(100)->Arg(1000)->Arg(32767);

void BM_ChartSvg(benchmark::State& state) {
  const auto characters = static_cast<std::size_t>(state.range(0));
  // The layout is done once, ahead of the timed loop, so that only WriteSvg is measured.
  const kelvora::DisplayList list =
      kelvora::LayoutChart(Poll(characters), Everyone(characters)).display;
  for (auto _ : state) benchmark::DoNotOptimize(kelvora::WriteSvg(list));
}
BENCHMARK(BM_ChartSvg)->Arg(10)->Arg(1000);

}  // namespace
