#include "platform/read_files.h"

#include <algorithm>

namespace kelvora {

struct ReadFilesState {
  std::mutex mutex;
  std::multimap<ReadFiles::Id, std::u16string> open;  // guarded by mutex
  std::map<ReadFiles::Id, std::u16string> unwatched;  // opened since the last watch ended
  std::vector<ReadFiles::Watch*> watches;             // guarded by mutex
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

ReadFiles::Watch::~Watch() {
  std::lock_guard lock(state_->mutex);
  std::erase(state_->watches, this);
  if (state_->watches.empty()) state_->unwatched.clear();  // the run that read them is over
}

std::optional<std::u16string> ReadFiles::Watch::ReadAs(const Id& id) const {
  std::lock_guard lock(state_->mutex);
  auto found = seen_.find(id);
  if (found == seen_.end()) return std::nullopt;
  return found->second;
}

std::unique_ptr<ReadFiles::Reading> ReadFiles::Opened(const Id& id, std::u16string_view path) {
  std::lock_guard lock(state_->mutex);
  auto entry = state_->open.emplace(id, std::u16string(path));
  if (state_->watches.empty()) state_->unwatched.emplace(id, path);
  for (Watch* watch : state_->watches) watch->seen_.emplace(id, path);
  return std::unique_ptr<Reading>(new Reading(state_, entry));
}

void ReadFiles::ForgetClosed() {
  std::lock_guard lock(state_->mutex);
  state_->unwatched.clear();
}

std::unique_ptr<ReadFiles::Watch> ReadFiles::StartWatch() {
  std::unique_ptr<Watch> watch(new Watch(state_));
  std::lock_guard lock(state_->mutex);
  watch->seen_ = state_->unwatched;
  for (const auto& [id, path] : state_->open) watch->seen_.emplace(id, path);
  state_->watches.push_back(watch.get());
  return watch;
}

}  // namespace kelvora
