/*
 * Runs the RenameSteps in their fixed order, stopping at the first failure and then removing the
 * temporary file.
 */
#include "platform/replace_by_rename.h"

#include <mutex>
#include <random>

namespace kelvora {
namespace {

std::uint64_t FreshNumber() {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard lock(mutex);
  return random();
}

}  // namespace

FileResult CreateTempBeside(RenameSteps& steps) {
  FileResult made;
  // Only a taken name is retried; after 100 of them the last failure is returned.
  for (int attempt = 0; attempt < 100; ++attempt) {
    bool taken = false;
    made = steps.CreateTemp(FreshNumber(), taken);
    if (made || !taken) return made;
  }
  return made;
}

FileResult ReplaceByRename(RenameSteps& steps, std::string_view bytes) {
  if (FileResult made = CreateTempBeside(steps); !made) return made;
  steps.KeepIdentity();
  FileResult done = steps.Write(bytes);
  if (done) done = steps.Flush();
  if (done) done = steps.RenameOverTarget();
  if (!done) {
    steps.RemoveTemp();
    return done;
  }
  // The target is already replaced, so the result no longer depends on this step.
  steps.SyncFolder();
  return done;
}

}  // namespace kelvora
