/*
 * Remembers by identity which files are open and which were opened since the last ForgetClosed.
 * Opened enters a file in both maps, its Reading takes it out of `open` on destruction, and a
 * Watch searches both when asked, so it also sees files opened after it was made.
 */
#include "platform/read_files.h"

namespace kelvora {

struct ReadFilesState {
  std::mutex mutex;
  // A multimap, since one file may be open twice: each Reading erases just its own entry.
  std::multimap<ReadFiles::Id, std::u16string> open;  // guarded by mutex
  std::map<ReadFiles::Id, std::u16string> read;       // opened since the run began
};

ReadFiles::ReadFiles() : state_(std::make_shared<ReadFilesState>()) {}

ReadFiles::Reading::Reading(std::shared_ptr<ReadFilesState> state,
                            std::multimap<Id, std::u16string>::iterator entry)
    : state_(std::move(state)), entry_(entry) {}

ReadFiles::Reading::~Reading() {
  std::lock_guard lock(state_->mutex);
  state_->open.erase(entry_);
}

ReadFiles::Watch::Watch(std::shared_ptr<ReadFilesState> state) : state_(std::move(state)) {}

ReadFiles::Watch::~Watch() = default;

std::optional<std::u16string> ReadFiles::Watch::ReadAs(const Id& id) const {
  std::lock_guard lock(state_->mutex);
  if (auto found = state_->read.find(id); found != state_->read.end()) return found->second;
  // Finds a file opened before ForgetClosed and still held.
  if (auto found = state_->open.find(id); found != state_->open.end()) return found->second;
  return std::nullopt;
}

std::unique_ptr<ReadFiles::Reading> ReadFiles::Opened(const Id& id, std::u16string_view path) {
  std::lock_guard lock(state_->mutex);
  auto entry = state_->open.emplace(id, std::u16string(path));
  // When the same file is opened again, the first path stays.
  state_->read.emplace(id, path);
  return std::unique_ptr<Reading>(new Reading(state_, entry));
}

void ReadFiles::ForgetClosed() {
  std::lock_guard lock(state_->mutex);
  state_->read.clear();
}

std::unique_ptr<ReadFiles::Watch> ReadFiles::StartWatch() {
  return std::unique_ptr<Watch>(new Watch(state_));
}

}  // namespace kelvora
