/*
 * Turns a log into one post time per line. LineNum counts the lines in both scans and bounds
 * Times: the byte scan adds times while reading, the decoded scan stores text that Transfar must
 * time before ReadTime is used.
 */
#include "logs/cres.h"

#include "logs/post_time.h"
#include "platform/log_path.h"

namespace kelvora {

void CRes::SetFileName(std::u16string_view Folder, std::u16string_view DKey) {
  DatKey = DKey;
  FileName = Folder;
  if (FileName.empty() || FileName.back() != u'\\') FileName += u'\\';
  FileName += DatKey;
  FileName += u".dat";
}

namespace {

// A line is held whole only up to this length; a longer one is timed piece by piece.
constexpr std::size_t kLongLine = 1 << 20;

std::int32_t ReadTimeOfLine(TextReader& stream) {
  bool lineEnds = false;
  std::string_view piece = stream.ReadLinePiece(kLongLine, lineEnds);
  if (lineEnds) return PostTimeOfBytes(piece);
  // The piece already read goes in first, then the rest in order, so the timer sees the whole line
  // without its being held.
  LongLineTimer timer;
  timer.Feed(piece);
  while (!lineEnds) timer.Feed(stream.ReadLinePiece(kLongLine, lineEnds));
  return timer.Finish();
}

}  // namespace

LogError CRes::ReadDatFile(TextFiles& files, LineScan scan, FileResult* why) {
  const std::u16string path = LogPathForSystem(FileName);
  FileResult opened = files.FileExists(path);
  std::unique_ptr<TextReader> stream;
  if (opened) stream = files.OpenTextFile(path, opened);
  if (!stream) {
    if (why) *why = opened;
    return opened.problem() == FileResult::Problem::kMissing ? LogError::kMissing
                                                             : LogError::kCannotOpen;
  }
  while (!stream->AtEndOfStream()) {
    // Tested before a line is added, so LineNum cannot pass the 16-bit maximum; a log of exactly
    // 32767 lines still loads.
    if (LineNum == kMaxLines) return LogError::kTooManyLines;
    if (scan == LineScan::kDecoded) {
      AppendLine(stream->ReadLine());
    } else {
      Times.push_back(ReadTimeOfLine(*stream));
      ++LineNum;
    }
  }
  return stream->ok() ? LogError::kNone : LogError::kReadFailed;
}

void CRes::AppendLine(std::u16string text) {
  Lines.resize(LineNum + 1);
  Lines[LineNum] = std::move(text);
  ++LineNum;
}

void CRes::Transfar() {
  // Lines read as bytes were timed already; decoded ones are timed here.
  Times.resize(LineNum);
  // After a byte scan into a new object Lines is empty, so the times already read stay.
  for (std::size_t i = 0; i < Lines.size() && i < Times.size(); ++i) Times[i] = PostTime(Lines[i]);
  Lines.assign(1, std::u16string());
}

}  // namespace kelvora
