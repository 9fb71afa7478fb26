#include "chart/ranking.h"

#include <gtest/gtest.h>

#include "support/chart_tables.h"

namespace kelvora {
namespace {

using testing::Finals;

TEST(Ranking, SharedRanksAndControlFileOrderAmongTies) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> characters;  // in control-file order
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"None", {}, {}},
      {"One", {{"紅美鈴", 854}}, {"1位 854票 紅美鈴"}},
      {"Sorted", {{"A", 3}, {"B", 30}, {"C", 12}}, {"1位 30票 B", "2位 12票 C", "3位 3票 A"}},
      {"TieAtTheTop", {{"A", 5}, {"B", 9}, {"C", 9}}, {"1位 9票 B", "1位 9票 C", "3位 5票 A"}},
      {"TieInTheMiddle",
       {{"A", 7}, {"B", 4}, {"C", 7}, {"D", 7}, {"E", 10}},
       {"1位 10票 E", "2位 7票 A", "2位 7票 C", "2位 7票 D", "5位 4票 B"}},
      {"AllZero", {{"B", 0}, {"A", 0}}, {"1位 0票 B", "1位 0票 A"}},
      {"TieAtTheBottom", {{"A", 2}, {"B", 1}, {"C", 1}}, {"1位 2票 A", "2位 1票 B", "2位 1票 C"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const std::u16string& line : RankingLines(Finals(c.characters))) {
      lines.push_back(testing::Utf8(line));
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// Ties keep the control-file order however many there are (a sort that is not stable mixes
// them once there are more than a few).
TEST(Ranking, ManyTiesKeepTheirOrder) {
  std::vector<std::pair<std::string, int>> characters;
  std::vector<std::string> expected;
  for (int c = 0; c < 20; ++c) characters.push_back({std::string(1, 'a' + c), 5});
  characters.push_back({"top", 9});
  expected.push_back("1位 9票 top");
  for (int c = 0; c < 20; ++c) expected.push_back(std::string("2位 5票 ") + char('a' + c));
  std::vector<std::string> lines;
  for (const std::u16string& line : RankingLines(Finals(characters))) {
    lines.push_back(testing::Utf8(line));
  }
  EXPECT_EQ(lines, expected);
}

TEST(Ranking, UsesTheLastRowOnly) {
  ChartTable table = Finals({{"A", 10}, {"B", 8}});
  table.counts[1][22] = 50;  // ahead an hour before the end does not count
  EXPECT_EQ(testing::Utf8(RankingLines(table)[0]), "1位 10票 A");
}

}  // namespace
}  // namespace kelvora
