#pragma once

// A synthetic poll in CP932, the same for the same arguments on every machine: DIR/logs/KEY.dat
// are LOGS thread logs of LINES posts each (about 1 % deleted, some without a clock), and
// DIR/graphbase.txt names them and gives CHARACTERS characters with VOTES votes each, 20 to a
// line, about 1 % of them past the end of their log.

#include <filesystem>

namespace kelvora::bench {

void WritePoll(const std::filesystem::path& dir, long logs, long lines, long characters,
               long votes);

}  // namespace kelvora::bench
