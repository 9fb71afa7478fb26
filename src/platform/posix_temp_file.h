#pragma once

// The hidden file a table is written to before it replaces its target, on POSIX:
//   folder/.goutput.txt.kelvora-123456789
// It is locked (flock, exclusive) for as long as it exists and listed for the signal handler,
// so SIGINT, SIGTERM and SIGHUP remove it before the process ends. A SIGKILL cannot be caught:
// what it leaves is told by its name and its missing lock, and RemoveLeftoverTemps, which every
// new table calls on its folder, removes it; a file still locked belongs to a run in progress
// and stays.

#include <memory>
#include <string>
#include <string_view>

namespace kelvora {

class PosixTempFile {
 public:
  // A new, empty, locked file at `path` (a hidden name beside the target, see TempNameFor),
  // created with `mode` (the umask applies); null with the errno in `error` when it cannot be
  // made: EEXIST when the name is taken, so another may be tried.
  static std::unique_ptr<PosixTempFile> Create(const std::string& path, int mode, int& error);
  ~PosixTempFile();  // removes the file unless it was renamed into place
  PosixTempFile(const PosixTempFile&) = delete;
  PosixTempFile& operator=(const PosixTempFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Puts the file in place of `target`; 0 or the errno. Afterwards it is no temporary any more.
  int RenameTo(const std::string& target);

 private:
  PosixTempFile(int fd, std::string path, int slot);
  int fd_;
  std::string path_;
  int slot_;  // in the signal handler's list, or -1
  bool renamed_ = false;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of this process, then end it by
// the same signal. A signal that is ignored (as nohup does with SIGHUP) stays ignored. SIGXFSZ
// is ignored, so that a write past the file size limit fails with EFBIG and is cleaned up.
void RemoveTempFilesOnSignals();

// Removes the temporary files in `folder` that no process holds any more.
void RemoveLeftoverTemps(const std::string& folder);

}  // namespace kelvora
