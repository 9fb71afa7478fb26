#include "platform/posix_text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "platform/buffered_writer.h"
#include "platform/line_reader.h"
#include "platform/utf8.h"

namespace kelvora {
namespace {

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  ~FdSource() override { ::close(fd_); }
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0 || errno != EINTR) return got;
    }
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t wrote = ::write(fd, p, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    p += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  return true;
}

std::string TempPathBeside(const std::string& target);

// Makes a new, empty hidden file beside the target; -1 when the folder takes none.
int CreateTemp(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TempPathBeside(target);
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The new table is written to a hidden file beside the target and renamed over it. That file
// exists only while Commit runs, so a run that is interrupted leaves nothing behind.
class ReplacingWriter : public BufferedWriter {
 public:
  ReplacingWriter(std::string targetPath, int mode)
      : targetPath_(std::move(targetPath)), mode_(mode) {}

 protected:
  bool Store(const std::string& bytes) override {
    std::string tempPath;
    int fd = CreateTemp(targetPath_, tempPath);
    if (fd < 0) return false;
    bool written =
        WriteAll(fd, bytes) && (mode_ < 0 || ::fchmod(fd, mode_) == 0) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(tempPath.c_str(), targetPath_.c_str()) != 0) {
      ::unlink(tempPath.c_str());
      return false;
    }
    return true;
  }

 private:
  std::string targetPath_;
  int mode_;  // the replaced file's permissions, kept for the new one; -1 for a new file
};

// A link at the target is followed, so the file it points to is the one replaced.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

std::string TempPathBeside(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  std::size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "." + name + ".kelvora-" + std::to_string(random() % 1000000000);
}

}  // namespace

std::string NativePath(std::u16string_view path) {
  std::string native = ToUtf8(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

bool PosixTextFiles::FileExists(std::u16string_view path) {
  struct stat st;
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixTextFiles::SameFile(std::u16string_view a, std::u16string_view b) {
  struct stat sa, sb;
  return ::stat(NativePath(a).c_str(), &sa) == 0 && ::stat(NativePath(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::unique_ptr<TextReader> PosixTextFiles::OpenTextFile(std::u16string_view path) {
  int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LineReader>(std::make_unique<FdSource>(fd));
}

std::unique_ptr<TextWriter> PosixTextFiles::CreateTextFile(std::u16string_view path) {
  std::string target = ResolveTarget(NativePath(path));
  struct stat st;
  int mode = -1;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return nullptr;  // a folder or device cannot become the table
    mode = static_cast<int>(st.st_mode & 07777);
  }
  // Make sure now that the folder takes a new file, so the run stops before any work if not.
  std::string probe;
  int fd = CreateTemp(target, probe);
  if (fd < 0) return nullptr;
  ::close(fd);
  ::unlink(probe.c_str());
  return std::make_unique<ReplacingWriter>(target, mode);
}

}  // namespace kelvora
