// make_poll DIR LOGS LINES CHARACTERS VOTES [OPTION...]: writes a synthetic poll (see
// poll_generator.h). Options: --keys=consecutive, --keys=random-length, --votes-in-key-order,
// --votes-per-line=N, --centiseconds, --votes-in-bodies (and a skeleton for the extraction).

#include <cstdio>
#include <string>

#include "poll_generator.h"

// Exit status 2 means bad usage. WritePoll runs after the last option has been accepted, so an
// unknown option leaves no files behind.
int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: make_poll DIR LOGS LINES CHARACTERS VOTES [OPTION...]\n");
    return 2;
  }
  kelvora::bench::PollShape shape;
  shape.logs = std::stol(argv[2]);
  shape.lines = std::stol(argv[3]);
  shape.characters = std::stol(argv[4]);
  shape.votes = std::stol(argv[5]);
  const std::string perLine = "--votes-per-line=";
  // Options apply from left to right, so of two --keys options the later one wins.
  for (int i = 6; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--keys=consecutive") {
      shape.keys = kelvora::bench::PollShape::Keys::kConsecutive;
    } else if (option == "--keys=random-length") {
      shape.keys = kelvora::bench::PollShape::Keys::kRandomLength;
    } else if (option == "--votes-in-key-order") {
      // rfind with position 0 matches the prefix alone. The number must be above zero because
      // WritePoll takes a remainder by votesPerLine; "--votes-per-line=0" therefore falls through
      // to the unknown option branch.
      shape.votesInKeyOrder = true;
    } else if (option.rfind(perLine, 0) == 0 && std::stol(option.substr(perLine.size())) > 0) {
      shape.votesPerLine = std::stol(option.substr(perLine.size()));
    } else if (option == "--centiseconds") {
      shape.centiseconds = true;
    } else if (option == "--votes-in-bodies") {
      shape.voteBodies = true;
    } else {
      std::fprintf(stderr, "make_poll: unknown option: %s\n", argv[i]);
      return 2;
    }
  }
  kelvora::bench::WritePoll(argv[1], shape);
  return 0;
}
