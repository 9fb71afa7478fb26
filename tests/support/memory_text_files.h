#pragma once

// Text files held in memory, for tests and fuzzing: files are byte strings keyed by path ("\"
// and "/" are the same separator, so the run's log paths name the same files on every system).
// Failures can be switched on per path to play out what a real disk does: a file that cannot be
// opened, a read that fails half-way, a table that cannot be created or replaced.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/read_files.h"
#include "platform/text_files.h"

namespace kelvora {

class MemoryTextFiles : public TextFiles {
 public:
  void Put(std::u16string_view path, std::string bytes);
  std::optional<std::string> Get(std::u16string_view path) const;
  void AddFolder(std::u16string_view path);
  void FailOpen(std::u16string_view path);                          // exists, but cannot be opened
  void FailReadAfter(std::u16string_view path, std::size_t bytes);  // I/O error past this
  void FailCreate(std::u16string_view path);                        // cannot be created
  void FailCommit(std::u16string_view path);  // the replace fails (disk full, say)
  std::size_t FileCount() const { return files_.size(); }

  using TextFiles::CreateTextFile;
  using TextFiles::OpenTextFile;

  FileResult FileExists(std::u16string_view path) override;
  bool SameFile(std::u16string_view a, std::u16string_view b) override;
  bool SameTarget(std::u16string_view a, std::u16string_view b) override;
  std::unique_ptr<TextReader> OpenTextFile(std::u16string_view path, FileResult& why) override;
  std::unique_ptr<TextWriter> CreateTextFile(std::u16string_view path, FileResult& why) override;
  void StartRun() override { readFiles_.ForgetClosed(); }
  std::u16string CurrentFolder() override { return currentFolder_; }
  void SetCurrentFolder(std::u16string folder) { currentFolder_ = std::move(folder); }

 private:
  static std::u16string Key(std::u16string_view path);

  std::map<std::u16string, std::string> files_;
  std::u16string currentFolder_;
  std::set<std::u16string> folders_;
  std::set<std::u16string> failOpen_;
  std::map<std::u16string, std::size_t> failReadAfter_;
  std::set<std::u16string> failCreate_;
  std::set<std::u16string> failCommit_;
  ReadFiles readFiles_;  // identified by key
};

}  // namespace kelvora
