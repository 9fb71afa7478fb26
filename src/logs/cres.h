#pragma once

// One bulletin-board thread: the path of its log (the folder, "\", the key, ".dat"), the log's
// lines while it is loaded, and then the post time of every line, answered by line index.
//
// Use: SetFileName, ReadDatFile, Transfar, then ReadTime any number of times. ReadTime answers
// -2 for an index outside the log, the normal answer for a vote past its end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_files.h"

namespace kelvora {

enum class LogError {
  kNone,
  kMissing,       // nothing at FileName
  kCannotOpen,    // something is there but cannot be read as a file: a folder, a FIFO, no access
  kReadFailed,    // reading stopped on an I/O error
  kTooManyLines,  // more lines than a signed 16-bit count holds
};

// How a log's lines are timed. kBytes times each line straight from its bytes as it is read and
// keeps no line (a line longer than 1 MiB is not even held whole: see LongLineTimer); kDecoded
// holds every line as decoded text until Transfar times it. Both give the same times: the decoded
// way is the plain one, kept to check the fast one.
enum class LineScan { kBytes, kDecoded };

class CRes {
 public:
  static constexpr std::int32_t kMaxLines = 32767;

  std::u16string DatKey;
  std::u16string FileName;

  void Init() { LineNum = 0; }
  //   ("C:\logs", "1072915200") and ("C:\logs\", "1072915200") -> "C:\logs\1072915200.dat"
  void SetFileName(std::u16string_view Folder, std::u16string_view DKey);
  // Reads the log at FileName, taken as a path of this system; `why` gets the reason of a
  // failure where the system gave one.
  LogError ReadDatFile(TextFiles& files, LineScan scan = LineScan::kBytes,
                       FileResult* why = nullptr);
  void Transfar();
  std::int32_t ReadTime(std::int16_t Number) const {
    if (Number < 0 || Number >= LineNum) return -2;  // past the end of the log
    return Times[static_cast<std::size_t>(Number)];
  }
  std::int16_t LineCount() const { return LineNum; }
  // Asks the processor to fetch a time that ReadTime will soon be asked for: votes jump between
  // logs at random, and fetching several at once hides the wait for memory.
  void PrefetchTime(std::int16_t Number) const {
#if defined(__GNUC__) || defined(__clang__)
    if (Number >= 0 && Number < LineNum) __builtin_prefetch(&Times[Number]);
#else
    (void)Number;
#endif
  }

 private:
  void AppendLine(std::u16string text);

  std::vector<std::int32_t> Times;
  std::vector<std::u16string> Lines;  // held from reading until Transfar (kDecoded only)
  std::int16_t LineNum = 0;
};

}  // namespace kelvora
