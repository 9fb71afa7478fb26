#include "platform/posix_temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/replace_by_rename.h"

namespace kelvora {
namespace {

// The temporary files the signal handler removes. Fixed storage, so that the handler touches no
// memory that may be freed under it; a file that finds no free slot is left to the next run.
struct Slot {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a path
  char path[4096];
};
std::array<Slot, 16> slots;

int Claim(const std::string& path) {
  if (path.size() >= sizeof(Slot::path)) return -1;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    int expected = 0;
    if (slots[i].state.compare_exchange_strong(expected, 1)) {
      std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
      slots[i].state.store(2);
      return i;
    }
  }
  return -1;
}

void Release(int slot) {
  if (slot >= 0) slots[slot].state.store(0);
}

extern "C" void RemoveTempsAndEnd(int number) {
  const int saved = errno;
  for (Slot& slot : slots) {
    if (slot.state.load() == 2) ::unlink(slot.path);
  }
  errno = saved;
  ::signal(number, SIG_DFL);
  ::raise(number);
}

// Whether the file open at `fd` is still the one named `path`.
bool StillNamed(int fd, const std::string& path) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

PosixTempFile::PosixTempFile(int fd, std::string path, int slot)
    : fd_(fd), path_(std::move(path)), slot_(slot) {}

std::unique_ptr<PosixTempFile> PosixTempFile::Create(const std::string& path, int mode,
                                                     int& error) {
  int slot = Claim(path);  // listed before it exists, so no moment leaves it unlisted
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = errno;
    Release(slot);
    return nullptr;
  }
  auto file = std::unique_ptr<PosixTempFile>(new PosixTempFile(fd, path, slot));
  // Another run clearing leftovers may have taken it between open and lock: then it is, or soon
  // will be, gone, and the name counts as taken. A folder without locks is used unlocked.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    error = EEXIST;
    return nullptr;
  }
  if (!StillNamed(fd, path)) {
    file->renamed_ = true;  // the name is no longer this file's: leave it alone
    error = EEXIST;
    return nullptr;
  }
  return file;
}

PosixTempFile::~PosixTempFile() {
  if (!renamed_) ::unlink(path_.c_str());
  Release(slot_);
  ::close(fd_);
}

int PosixTempFile::RenameTo(const std::string& target) {
  if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
  renamed_ = true;
  Release(slot_);
  slot_ = -1;
  return 0;
}

void RemoveTempFilesOnSignals() {
  // A file larger than the process may write (ulimit -f) then fails with EFBIG, so the file
  // says why and its temporary file goes, instead of the process being killed mid-write.
  ::signal(SIGXFSZ, SIG_IGN);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    if (::sigaction(number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTempsAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
  }
}

void RemoveLeftoverTemps(const std::string& folder) {
  const std::string base = folder.empty() ? std::string(".") : folder;
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempFileName(std::string_view(entry->d_name))) continue;
    const std::string path = base + "/" + entry->d_name;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // someone else's, or gone already
    struct stat st;
    // Only a regular file that no process holds, and still under its name, is a leftover.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(fd, path)) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace kelvora
