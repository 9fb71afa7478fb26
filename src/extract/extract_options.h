#pragma once

// What an extraction is asked to do, as the command line and the window's dialog both give it,
// and the readers of the texts they take (a clock, a date, a pair of markers), so that both
// accept and refuse the same texts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::extract {

enum class Revote {
  kFirst,     // an ID's first valid post counts; later ones are re-votes
  kSuperset,  // a later post naming every entrant of the counted one and more replaces it
};

inline constexpr std::int32_t kDefaultOpen = 0;                // 0:00:00
inline constexpr std::int32_t kDefaultClose = 23 * 3600 + 59;  // 23:00:59
inline constexpr std::u16string_view kDefaultOpenMarker = u"<<";
inline constexpr std::u16string_view kDefaultCloseMarker = u">>";

struct ExtractOptions {
  std::u16string skeletonPath;  // an ordinary control file: its characters are the entrants
  std::u16string outputPath;    // the generated control file; never the skeleton or a log
  std::u16string listPath;      // one row per written name (TSV); empty: none
  std::u16string pollDate;      // "YYYY/MM/DD"; empty: the date most matched posts have
  std::int32_t openSeconds = kDefaultOpen;    // votes count from this clock on...
  std::int32_t closeSeconds = kDefaultClose;  // ...up to this one, inclusive
  int perPost = 1;                            // at most this many entrants in one post
  std::u16string openMarker{kDefaultOpenMarker};
  std::u16string closeMarker{kDefaultCloseMarker};
  std::u16string
      codePattern;  // a vote code every post must hold (a regular expression); empty: none
  Revote revote = Revote::kFirst;
  bool strict = false;  // a name found only after folding is not counted
  int threads = 0;      // at most this many threads; 0: as many as the CPUs the process may use
  // Where the list goes when listPath is "-": its rows as UTF-8 text (the command line's stdout).
  std::function<void(std::string_view utf8)> listToStream;
};

// "H:MM:SS" with one or two digits for the hour (0-23): seconds since midnight.
std::optional<std::int32_t> ParseClock(std::u16string_view text);
// The clock as options and review lines show it: "0:00:00", "23:00:59".
std::u16string ClockText(std::int32_t seconds);
// "YYYY/MM/DD" with a real month and day: the same text, or nothing.
std::optional<std::u16string> ParseDate(std::u16string_view text);
// "OPEN,CLOSE", two texts without spaces: the markers, or nothing.
struct Markers {
  std::u16string open;
  std::u16string close;
};
std::optional<Markers> ParseMarkers(std::u16string_view text);
// "first" or "superset".
std::optional<Revote> ParseRevote(std::u16string_view text);
// Whether the text is a regular expression (ECMAScript) a vote code can be looked for with.
bool IsCodePattern(std::u16string_view text);

}  // namespace kelvora::extract
