#pragma once

// The files a run reads, so that none of its outputs ever replaces one of them. An
// implementation of TextFiles registers the identity of every file it opens for reading (device
// and inode, volume and file index, or a fake's key); a writer starts a Watch when it is made and
// asks it at Commit. A watch knows every file opened since the run began (ForgetClosed) and every
// file still open: so a run may read its logs before or after it makes its table, and the
// outputs written after the table (ranking, chart, the check's files, what a window saves) are
// kept off the same files. A window that runs many times with one TextFiles thus checks each
// output against the files of its own run only. Safe to use from several threads at once.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"

namespace kelvora {

struct ReadFilesState;

class ReadFiles {
 public:
  using Id = std::string;  // bytes that tell one file from another on one system

  class Watch;

  // Held by a reader: the file counts as open while this lives.
  class Reading {
   public:
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    friend class ReadFiles;
    Reading(std::shared_ptr<ReadFilesState> state,
            std::multimap<Id, std::u16string>::iterator entry);
    std::shared_ptr<ReadFilesState> state_;
    std::multimap<Id, std::u16string>::iterator entry_;
  };

  class Watch {
   public:
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // The path by which a file of this identity was read, if it was.
    std::optional<std::u16string> ReadAs(const Id& id) const;

   private:
    friend class ReadFiles;
    explicit Watch(std::shared_ptr<ReadFilesState> state);
    std::shared_ptr<ReadFilesState> state_;
  };

  ReadFiles();
  std::unique_ptr<Reading> Opened(const Id& id, std::u16string_view path);
  std::unique_ptr<Watch> StartWatch();
  // A run begins: files opened earlier and closed since stop counting.
  void ForgetClosed();

 private:
  std::shared_ptr<ReadFilesState> state_;
};

// A byte source that keeps its file registered as open for as long as it lives.
class TrackedSource : public ByteSource {
 public:
  TrackedSource(std::unique_ptr<ByteSource> source, std::unique_ptr<ReadFiles::Reading> reading)
      : source_(std::move(source)), reading_(std::move(reading)) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    return source_->Read(buffer, size);
  }

 private:
  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<ReadFiles::Reading> reading_;
};

}  // namespace kelvora
