#pragma once

// Reading the control file, the run's first phase, in two steps: the header (folder, title and
// keys, the first three lines), then the characters with their votes (from the 4th line to the
// next-to-last). Each vote is classified as it is cut from its line, so that a character keeps
// only what its tally needs: per vote with a listed key, the log and the post index.
//   keys "100 200", lines "■キャラクター春野" and "100-5, 300-1, 200-7, , 100-1, "
//   -> 春野: votes {log 0, post 5}, {log 1, post 7}; 5 votes counted; the list ended at the 4th
// A stop of the control file's own (too few lines, a vote line before any character, too many
// votes...) ends the phase with its message. A bad vote does not: it ends its character's list,
// and its message waits in `fault`, to be shown only when the logs have loaded without fault.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_files.h"
#include "run/key_index.h"

namespace kelvora {

// A phase's value, with the message of why the run stops there when it does.
template <class T>
struct Phase {
  T value;
  std::optional<std::u16string> stop;
};

// Whether the lines seen so far are those of a control file saved as UTF-8 (Notepad's default)
// rather than CP932: all valid UTF-8, some not ASCII, none with "キャラクター" in CP932.
class Utf8Evidence {
 public:
  void Add(std::string_view bytes);
  bool Possible() const { return valid_; }
  bool Shown() const { return valid_ && nonAscii_; }

 private:
  bool valid_ = true;
  bool nonAscii_ = false;
};

struct ControlHeader {
  std::u16string folder;  // every "/" turned into "\"
  std::u16string title;
  std::vector<std::u16string> keys;
  Utf8Evidence encoding;  // of the three lines
};

// A vote that gets a time: the first log with its key, and the post index.
struct CompactVote {
  std::uint16_t log;
  std::uint16_t post;
};

struct CharacterVotes {
  std::u16string name;
  std::int64_t line = 0;           // of its character line
  std::vector<CompactVote> timed;  // the votes with a listed key before the list ends, in order
  std::size_t count = 0;           // every vote, to the last (the limit counts them all)
  bool listEnded = false;          // an empty or bad vote was met: the later ones are never read
  std::optional<std::u16string> fault;  // the message of the bad vote that ended the list
  // Only when asked to keep the votes: each vote's text and control-file line.
  std::vector<std::u16string> texts;
  std::vector<std::int64_t> textLines;
};

// What one vote text is, for the tally.
enum class VoteKind { kListed, kUnlisted, kEmpty, kNoHyphen, kBadIndex };
struct VoteClass {
  VoteKind kind;
  std::int32_t log = -1;   // the first log with the key, for kListed and kBadIndex
  std::int16_t post = -1;  // for kListed
};
//   "100-5" -> kListed, log of "100", post 5     "300-1" (no such key) -> kUnlisted
//   "" -> kEmpty     "1005" -> kNoHyphen     "100-x" -> kBadIndex (only with a listed key)
VoteClass ClassifyVote(std::u16string_view vote, const KeyIndex& keys);

// Reads lines 1 to 3. `path` names the file in messages. A file that begins with a UTF-8
// byte-order mark stops here.
Phase<ControlHeader> ReadHeader(TextReader& control, std::u16string_view path);

class ControlBatches;

// Reads from the 4th line to the end; the last line is never interpreted. With `batches`, the
// vote lines are cut and classified by whichever threads help those batches (the votes' texts
// are then not kept), with the same result. When no character line was found and every line
// (with the header's, `encoding`) is UTF-8 with some text that is not ASCII, the run stops with
// the message that the file is UTF-8 and how to save it as CP932, instead of the fault the CP932
// reading would report (a vote line before any character).
Phase<std::vector<CharacterVotes>> ReadCharacters(TextReader& control, std::u16string_view path,
                                                  const KeyIndex& keys, bool keepVotes,
                                                  ControlBatches* batches = nullptr,
                                                  Utf8Evidence encoding = {});

}  // namespace kelvora
