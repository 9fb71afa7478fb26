// make_poll DIR LOGS LINES CHARACTERS VOTES: writes a synthetic poll (see poll_generator.h).

#include <cstdio>
#include <string>

#include "poll_generator.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: make_poll DIR LOGS LINES CHARACTERS VOTES\n");
    return 2;
  }
  kelvora::bench::WritePoll(argv[1], std::stol(argv[2]), std::stol(argv[3]), std::stol(argv[4]),
                            std::stol(argv[5]));
  return 0;
}
