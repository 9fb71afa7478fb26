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

// The new table is written to a hidden file beside the target and renamed over it.
class ReplacingWriter : public BufferedWriter {
 public:
  ReplacingWriter(int fd, std::string tempPath, std::string targetPath, int mode)
      : fd_(fd), tempPath_(std::move(tempPath)), targetPath_(std::move(targetPath)), mode_(mode) {}
  ~ReplacingWriter() override {
    if (fd_ >= 0) ::close(fd_);
    if (!stored_) ::unlink(tempPath_.c_str());
  }
  ReplacingWriter(const ReplacingWriter&) = delete;
  ReplacingWriter& operator=(const ReplacingWriter&) = delete;

 protected:
  bool Store(const std::string& bytes) override {
    bool written =
        WriteAll(fd_, bytes) && (mode_ < 0 || ::fchmod(fd_, mode_) == 0) && ::fsync(fd_) == 0;
    written = ::close(fd_) == 0 && written;
    fd_ = -1;
    if (!written || ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) return false;
    stored_ = true;
    return true;
  }

 private:
  int fd_;
  std::string tempPath_;
  std::string targetPath_;
  int mode_;  // the replaced file's permissions, kept for the new one; -1 for a new file
  bool stored_ = false;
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
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = TempPathBeside(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::make_unique<ReplacingWriter>(fd, temp, target, mode);
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace kelvora
