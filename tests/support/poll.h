#pragma once

// Small polls for run tests: thread-log lines and control files written as UTF-8 and stored as
// the CP932 bytes the tool reads, and tables read back as rows of cells.

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/text.h"

namespace kelvora::testing {

// A post at the given clock, as a bulletin board writes it.
inline std::string Post(int h, int m, int s) {
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", h, m, s);
  return std::string("名無しさん<>sage<>2004/01/01(木) ") + clock + " ID:AbCd1234<>本文<>";
}
inline std::string DeletedPost() {
  return "あぼーん<>あぼーん<>あぼーん<>あぼーん<>";
}

// Lines joined with CR LF (and one after the last), in CP932.
inline std::string File(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Sjis(text);
}

// The 24 tallies of a column that starts at 0 and takes the given value from the given hour on:
// Steps({{0, 1}, {13, 2}}) is 1 for hours 0 to 12 and 2 from hour 13 on.
inline std::vector<int> Steps(const std::vector<std::pair<int, int>>& steps) {
  std::vector<int> tallies(24, 0);
  for (auto [hour, value] : steps) {
    for (int h = hour; h < 24; ++h) tallies[h] = value;
  }
  return tallies;
}

struct Column {
  std::string name;
  std::vector<int> tallies;
  bool operator==(const Column&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Column& column) {
  os << column.name << ":";
  for (int t : column.tallies) os << ' ' << t;
  return os;
}

}  // namespace kelvora::testing
