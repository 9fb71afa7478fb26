#pragma once

// Text files in code page 932, as the run and the thread logs use them. A path is used exactly
// as given, in the form of the system the program runs on (on POSIX "\" is an ordinary character
// of a name); paths the run builds in its own "\" form go through LogPathForSystem first.
// Operations that can fail say why in a FileResult.
//
// Reading: lines end at CR LF, LF or a lone CR; a final line break does not start another, empty
// line ("a\nb\n" is two lines, "" is none).
// Writing: the table is written to a new file beside the target and only replaces the target on
// Commit, so a run that stops early, or a process that dies mid-write, leaves the old file as it
// was; a writer dropped without Commit removes what it wrote. Pictures and other files of raw
// bytes are replaced by ReplaceFile through the same writer, so they get the same guarantees.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace kelvora {

class TextReader {
 public:
  virtual ~TextReader() = default;
  virtual bool AtEndOfStream() = 0;
  // The next line without its line break, decoded. Only call while !AtEndOfStream().
  virtual std::u16string ReadLine() = 0;
  // The next line's bytes as they are in the file, undecoded; valid until the next read.
  virtual std::string_view ReadLineBytes() = 0;
  // The next piece of the line being read, at most `limit` bytes, so that a line of any length
  // is read in bounded memory: pieces follow one another until one comes with `lineEnds` set.
  // Only call while !AtEndOfStream() or in the middle of a line. By default the whole line.
  virtual std::string_view ReadLinePiece(std::size_t limit, bool& lineEnds) {
    (void)limit;
    lineEnds = true;
    return ReadLineBytes();
  }
  // False once reading the file has failed (an I/O error); lines read so far are incomplete.
  virtual bool ok() const = 0;
};

class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual void Write(std::u16string_view text) = 0;
  virtual void WriteLine() = 0;  // CR LF
  // Bytes as they are, not encoded (a picture's).
  virtual void WriteBytes(std::string_view bytes) = 0;
  // Puts everything written in place of the target file. A failure leaves the target untouched
  // and no temporary file behind. A target that is one of the files the run read through the
  // same TextFiles (see ReadFiles for what counts) is refused with kReadInThisRun before
  // anything is written.
  virtual FileResult Commit() = 0;
};

// Several files may be opened and read from different threads at once.
class TextFiles {
 public:
  virtual ~TextFiles() = default;
  // Worked: a regular file (a link is followed) is at the path. Otherwise why not: kMissing when
  // nothing is there, the kind of thing that is there, or the system's reason ("Is a directory").
  virtual FileResult FileExists(std::u16string_view path) = 0;
  // Both paths name one existing file (the same file by identity, through links too).
  virtual bool SameFile(std::u16string_view a, std::u16string_view b) = 0;
  // Both paths would be written as one file: the same existing file, or, for a file that does
  // not exist yet, the same name in the same folder once links are followed ("x.svg",
  // "./x.svg", a link to it). For telling two outputs apart before either is written.
  virtual bool SameTarget(std::u16string_view a, std::u16string_view b) {
    return a == b || SameFile(a, b);
  }
  // Opens an existing file for reading; never creates one. Null when it cannot be opened, with
  // the reason in `why`.
  virtual std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path, FileResult& why) = 0;
  std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path) {
    FileResult why;
    return OpenTextFile(path, why);
  }
  // Starts a file that will replace any file at the path on Commit. Null when it cannot be made,
  // with the reason in `why`.
  virtual std::unique_ptr<TextWriter> CreateTextFile(std::u16string_view path, FileResult& why) = 0;
  std::unique_ptr<TextWriter> CreateTextFile(std::u16string_view path) {
    FileResult why;
    return CreateTextFile(path, why);
  }
  // Replaces any file at the path with `bytes`, whole or not at all, as a table is replaced.
  FileResult ReplaceFile(std::u16string_view path, std::string_view bytes) {
    FileResult why;
    std::unique_ptr<TextWriter> writer = CreateTextFile(path, why);
    if (!writer) return why;
    writer->WriteBytes(bytes);
    return writer->Commit();
  }
  // A run begins: the files read and closed before it (a table opened for its chart, an earlier
  // run's logs) no longer count as read by it, so its table may replace them.
  virtual void StartRun() {}
  // The folder a relative path is taken in, for messages that show where a file was looked
  // for; empty when it is not known.
  virtual std::u16string CurrentFolder() { return {}; }
};

}  // namespace kelvora
