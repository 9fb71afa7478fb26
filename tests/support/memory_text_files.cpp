/*
 * Serves byte strings held in a map as text files, with failures that can be switched on per path.
 * Every path goes through Key before it touches a map or set. Opening wraps a copy of the stored
 * bytes in a StringSource, a TrackedSource and a LineReader, while creating hands out a
 * MemoryWriter that changes the map only in Store. Both sides share readFiles_, through which
 * Store can refuse to replace a file that was read. The failures are looked up when a file is
 * opened or created, so they must be set before that call.
 */
#include "support/memory_text_files.h"

#include <algorithm>
#include <cstring>

#include "platform/buffered_writer.h"
#include "platform/line_reader.h"

namespace kelvora {
namespace {

// Holds its own copy of the bytes, so a later Put or Store on the same path does not change what
// an open reader gets.
class StringSource : public ByteSource {
 public:
  StringSource(std::string bytes, std::size_t failAfter)
      : bytes_(std::move(bytes)), failAfter_(failAfter) {}

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    // With a limit of 40 and a 100-byte file, the reads deliver 40 bytes in all and the next one
    // gives -1. A limit equal to the file's size fails too, where the end would otherwise be
    // reported.
    if (pos_ >= failAfter_) return -1;
    // Neither subtraction can wrap: pos_ never passes the size, and the check above keeps it below
    // the limit. At the end of the bytes n is 0.
    std::size_t n = std::min({size, bytes_.size() - pos_, failAfter_ - pos_});
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string bytes_;
  std::size_t failAfter_;
  std::size_t pos_ = 0;
};

std::string IdOf(const std::u16string& key) {
  return std::string(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(char16_t));
}

// Keeps a reference to the map, so the MemoryTextFiles must outlive its writers.
class MemoryWriter : public BufferedWriter {
 public:
  MemoryWriter(std::map<std::u16string, std::string>& files, std::u16string key, bool fail,
               std::unique_ptr<ReadFiles::Watch> watch)
      : files_(files), key_(std::move(key)), fail_(fail), watch_(std::move(watch)) {}

 protected:
  FileResult Store(const std::string& bytes) override {
    // This check comes before the preset failure, so a file already read is reported as such even
    // with FailCommit set. Either failure leaves the old bytes in the map.
    if (std::optional<std::u16string> read = watch_->ReadAs(IdOf(key_))) {
      return FileResult::Failed(FileResult::Problem::kReadInThisRun, *read);
    }
    if (fail_) return FileResult::Failed(FileResult::Problem::kSystem, u"No space left on device");
    files_[key_] = bytes;
    return FileResult();
  }

 private:
  std::map<std::u16string, std::string>& files_;
  std::u16string key_;
  bool fail_;
  std::unique_ptr<ReadFiles::Watch> watch_;
};

}  // namespace

std::u16string MemoryTextFiles::Key(std::u16string_view path) {
  std::u16string key(path);
  std::replace(key.begin(), key.end(), u'\\', u'/');
  return key;
}

void MemoryTextFiles::Put(std::u16string_view path, std::string bytes) {
  files_[Key(path)] = std::move(bytes);
}

std::optional<std::string> MemoryTextFiles::Get(std::u16string_view path) const {
  auto it = files_.find(Key(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

void MemoryTextFiles::AddFolder(std::u16string_view path) {
  folders_.insert(Key(path));
}
void MemoryTextFiles::FailOpen(std::u16string_view path) {
  failOpen_.insert(Key(path));
}
void MemoryTextFiles::FailReadAfter(std::u16string_view path, std::size_t bytes) {
  failReadAfter_[Key(path)] = bytes;
}
void MemoryTextFiles::FailCreate(std::u16string_view path) {
  failCreate_.insert(Key(path));
}
void MemoryTextFiles::FailCommit(std::u16string_view path) {
  failCommit_.insert(Key(path));
}

FileResult MemoryTextFiles::FileExists(std::u16string_view path) {
  if (files_.count(Key(path)) != 0) return FileResult();
  if (folders_.count(Key(path)) != 0) {
    return FileResult::Failed(FileResult::Problem::kSystem, u"Is a directory");
  }
  return FileResult::Failed(FileResult::Problem::kMissing);
}

bool MemoryTextFiles::SameFile(std::u16string_view a, std::u16string_view b) {
  return FileExists(a) && Key(a) == Key(b);
}

bool MemoryTextFiles::SameTarget(std::u16string_view a, std::u16string_view b) {
  return Key(a) == Key(b);
}

std::unique_ptr<TextReader> MemoryTextFiles::OpenTextFile(std::u16string_view path,
                                                          FileResult& why) {
  std::u16string key = Key(path);
  auto it = files_.find(key);
  // A path that is not in files_ cannot succeed in FileExists, so `why` becomes either the folder
  // failure or kMissing.
  if (it == files_.end()) {
    why = FileExists(path);
    return nullptr;
  }
  if (failOpen_.count(key)) {
    why = FileResult::Failed(FileResult::Problem::kSystem, u"Permission denied");
    return nullptr;
  }
  auto fail = failReadAfter_.find(key);
  std::size_t failAfter = fail == failReadAfter_.end() ? std::string::npos : fail->second;
  why = FileResult();
  return std::make_unique<LineReader>(std::make_unique<TrackedSource>(
      std::make_unique<StringSource>(it->second, failAfter), readFiles_.Opened(IdOf(key), path)));
}

std::unique_ptr<TextWriter> MemoryTextFiles::CreateTextFile(std::u16string_view path,
                                                            FileResult& why) {
  std::u16string key = Key(path);
  if (folders_.count(key)) {
    why = FileResult::Failed(FileResult::Problem::kSystem, u"Is a directory");
    return nullptr;
  }
  if (failCreate_.count(key)) {
    why = FileResult::Failed(FileResult::Problem::kSystem, u"Permission denied");
    return nullptr;
  }
  why = FileResult();
  // Fixed at creation: a FailCommit made later does not reach this writer.
  bool fail = failCommit_.count(key) != 0;
  return std::make_unique<MemoryWriter>(files_, key, fail, readFiles_.StartWatch());
}

}  // namespace kelvora
