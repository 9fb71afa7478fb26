#pragma once

// The skeleton an extraction starts from: an ordinary control file whose character lines are
// the entrants, in column order, each with optional alias lines under it:
//   ■キャラクター春野さくら
//   別名：さくら、はるのん
// An alias line has neither ", " nor "キャラクター", so the run ignores it. Names are read as
// the run reads them. Vote lines are not kept, only counted; lines 1 to 3 are kept as bytes,
// to be written back unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_files.h"
#include "run/control_file.h"

namespace kelvora::extract {

struct Entrant {
  std::u16string name;
  std::int64_t line = 0;                // of its character line
  std::string characterLine;            // as in the skeleton
  std::vector<std::string> aliasLines;  // as in the skeleton
  std::vector<std::u16string> aliases;
};

struct Skeleton {
  std::vector<std::string> headerLines;  // lines 1 to 3, as in the skeleton
  ControlHeader header;
  std::vector<Entrant> entrants;
  std::int64_t voteLines = 0;  // vote lines of the skeleton, not copied
};

inline constexpr std::u16string_view kAliasPrefix = u"別名：";

// The stop's message names the file, the line and its text: an empty name, two entrants of one
// name, an alias that is another entrant's name or alias, an alias line before the first
// character line or holding ", ".
Phase<Skeleton> ReadSkeleton(TextReader& reader, std::u16string_view path);

}  // namespace kelvora::extract
