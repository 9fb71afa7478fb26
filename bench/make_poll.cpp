// make_poll DIR LOGS LINES CHARACTERS VOTES [votes-in-bodies]: writes a synthetic poll (see
// poll_generator.h); with "votes-in-bodies", bodies that name characters and a skeleton too.

#include <cstdio>
#include <string>

#include "poll_generator.h"

int main(int argc, char** argv) {
  const bool voteBodies = argc == 7 && std::string(argv[6]) == "votes-in-bodies";
  if (argc != 6 && !voteBodies) {
    std::fprintf(stderr, "usage: make_poll DIR LOGS LINES CHARACTERS VOTES [votes-in-bodies]\n");
    return 2;
  }
  kelvora::bench::WritePoll(argv[1], std::stol(argv[2]), std::stol(argv[3]), std::stol(argv[4]),
                            std::stol(argv[5]), voteBodies);
  return 0;
}
