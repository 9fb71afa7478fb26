#pragma once

// Chart tables for tests: characters with their final counts, and the bundled sample's table.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/chart_table.h"
#include "chart/table_reader.h"
#include "support/memory_text_files.h"
#include "support/text.h"

namespace kelvora::testing {

// Each character's count grows by one an hour up to its final count, reached at 23:00.
inline ChartTable Finals(const std::vector<std::pair<std::string, int>>& characters) {
  ChartTable table;
  table.title = u"テスト";
  for (const auto& [name, final] : characters) {
    table.names.push_back(U(name));
    std::array<std::int32_t, kHours> counts{};
    for (int h = 0; h < kHours; ++h) counts[h] = std::max(0, final - (kHours - 1 - h));
    table.counts.push_back(counts);
  }
  return table;
}

// Twelve characters by their final counts: B 50, then C and D tied at 30 (in control-file
// order), K … E from 8 down to 2, A 1 and L 0.
inline ChartTable Twelve() {
  return Finals({{"A", 1},
                 {"B", 50},
                 {"C", 30},
                 {"D", 30},
                 {"E", 2},
                 {"F", 3},
                 {"G", 4},
                 {"H", 5},
                 {"I", 6},
                 {"J", 7},
                 {"K", 8},
                 {"L", 0}});
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample's expected table, titled with the sample's title line.
inline ChartTable SampleTable() {
  MemoryTextFiles files;
  files.Put(u"/goutput.txt", ReadBytes(KELVORA_EXAMPLES_DIR "/expected/goutput.txt"));
  TableRead read = ReadTable(u"/goutput.txt", files);
  read.table->title = U("第3回 学園キャラクター人気投票 (2004/01/01)");
  return *read.table;
}

}  // namespace kelvora::testing
