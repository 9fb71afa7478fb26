#include "platform/posix_text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/buffered_writer.h"
#include "platform/default_paths.h"
#include "platform/line_reader.h"
#include "platform/posix_temp_file.h"
#include "platform/replace_by_rename.h"
#include "platform/utf8.h"

namespace kelvora {
namespace {

using Problem = FileResult::Problem;

FileResult SystemError(int error) {
  return FileResult::Failed(Problem::kSystem, FromUtf8(std::generic_category().message(error)));
}

// Worked for a regular file; otherwise what is there instead.
FileResult KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileResult();
  if (S_ISDIR(st.st_mode)) return SystemError(EISDIR);
  if (S_ISFIFO(st.st_mode)) return FileResult::Failed(Problem::kFifo);
  if (S_ISSOCK(st.st_mode)) return FileResult::Failed(Problem::kSocket);
  return FileResult::Failed(Problem::kDevice);
}

ReadFiles::Id IdOf(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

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

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Follows links at the path to the file they lead to, which need not exist yet.
FileResult ResolveTarget(std::string path, std::string& target) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return SystemError(errno);
      target = path;
      return FileResult();
    }
    if (!S_ISLNK(st.st_mode)) {
      target = path;
      return FileResult();
    }
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return SystemError(errno);
    link.resize(static_cast<std::size_t>(length));
    if (link.empty() || link[0] != '/') {
      std::string folder = FolderOf(path);
      if (!folder.empty()) link = (folder == "/" ? folder : folder + "/") + link;
    }
    path = link;
  }
  return SystemError(ELOOP);
}

std::size_t NameMax(const std::string& folder) {
  const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// The steps of a replacement on POSIX: a locked temporary file, write(2), fsync, fchown and
// fchmod, rename(2), fsync of the folder.
class PosixRenameSteps : public RenameSteps {
 public:
  // `replaced`: the file at the target, whose mode and owner the new one keeps.
  PosixRenameSteps(const std::string& target, std::optional<struct stat> replaced)
      : target_(target), folder_(FolderOf(target)), replaced_(replaced) {}

  FileResult CreateTemp(std::uint64_t number, bool& taken) override {
    const std::size_t nameAt = target_.rfind('/') + 1;  // 0 without a folder
    const std::string path =
        target_.substr(0, nameAt) +
        TempNameFor(std::string_view(target_).substr(nameAt), number, NameMax(folder_));
    int error = 0;
    // A new file gets the usual mode of a new file (the umask applies) from the start; one that
    // replaces another is its owner's alone until the old mode is set.
    temp_ = PosixTempFile::Create(path, replaced_ ? 0600 : 0666, error);
    taken = !temp_ && error == EEXIST;
    return temp_ ? FileResult() : SystemError(error);
  }

  // Owner and group where the process may set them (root may set both, a user the group of a
  // group it belongs to); the permission bits without set-user-ID and set-group-ID.
  void KeepIdentity() override {
    if (!replaced_) return;
    if (::fchown(temp_->fd(), replaced_->st_uid, replaced_->st_gid) != 0) {
      (void)::fchown(temp_->fd(), -1, replaced_->st_gid);
    }
    (void)::fchmod(temp_->fd(), replaced_->st_mode & 0777);
  }

  FileResult Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(temp_->fd(), bytes.data(), bytes.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return SystemError(errno);
      if (wrote == 0) return SystemError(EIO);
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return FileResult();
  }

  FileResult Flush() override {
    return ::fsync(temp_->fd()) == 0 ? FileResult() : SystemError(errno);
  }

  FileResult RenameOverTarget() override {
    const int error = temp_->RenameTo(target_);
    return error == 0 ? FileResult() : SystemError(error);
  }

  void SyncFolder() override {
    int fd = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // makes the rename last; the file is whole either way
    ::close(fd);
  }

  void RemoveTemp() override { temp_.reset(); }  // unlinks it unless it was renamed

 private:
  std::string target_;
  std::string folder_;
  std::optional<struct stat> replaced_;
  std::unique_ptr<PosixTempFile> temp_;
};

// The new file is written to a hidden file beside the target and renamed over it. That file
// exists only while Commit runs.
class ReplacingWriter : public BufferedWriter {
 public:
  ReplacingWriter(std::string target, std::unique_ptr<ReadFiles::Watch> watch)
      : target_(std::move(target)), watch_(std::move(watch)) {}

 protected:
  FileResult Store(const std::string& bytes) override {
    struct stat old;
    std::optional<struct stat> replaced;
    if (::stat(target_.c_str(), &old) == 0) {
      if (FileResult kind = KindOf(old); !kind) return kind;
      if (std::optional<std::u16string> read = watch_->ReadAs(IdOf(old))) {
        return FileResult::Failed(Problem::kReadInThisRun, *read);
      }
      replaced = old;
    }
    PosixRenameSteps steps(target_, replaced);
    return ReplaceByRename(steps, bytes);
  }

 private:
  std::string target_;
  std::unique_ptr<ReadFiles::Watch> watch_;
};

}  // namespace

FileResult NativePath(std::u16string_view path, std::string& native) {
  if (path.find(u'\0') != std::u16string_view::npos) {
    return FileResult::Failed(Problem::kNulInName);
  }
  std::optional<std::string> bytes = PathToBytes(path);
  if (!bytes) return SystemError(EILSEQ);
  native = std::move(*bytes);
  return FileResult();
}

FileResult PosixTextFiles::FileExists(std::u16string_view path) {
  std::string native;
  if (FileResult named = NativePath(path, native); !named) return named;
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) {
    return errno == ENOENT ? FileResult::Failed(Problem::kMissing) : SystemError(errno);
  }
  return KindOf(st);
}

bool PosixTextFiles::SameFile(std::u16string_view a, std::u16string_view b) {
  std::string na, nb;
  struct stat sa, sb;
  return NativePath(a, na) && NativePath(b, nb) && ::stat(na.c_str(), &sa) == 0 &&
         ::stat(nb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// The absolute path a file would be written at: links followed, the folder made canonical.
std::optional<std::string> WrittenAt(std::u16string_view path) {
  std::string native, target;
  if (!NativePath(path, native) || !ResolveTarget(native, target)) return std::nullopt;
  const std::size_t nameAt = target.rfind('/') + 1;
  const std::string folder = nameAt == 0 ? std::string(".") : target.substr(0, nameAt);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string written(real);
  std::free(real);
  if (written != "/") written += '/';
  return written + target.substr(nameAt);
}

}  // namespace

bool PosixTextFiles::SameTarget(std::u16string_view a, std::u16string_view b) {
  if (a == b || SameFile(a, b)) return true;
  const std::optional<std::string> first = WrittenAt(a);
  const std::optional<std::string> second = WrittenAt(b);
  return first && second && *first == *second;
}

std::unique_ptr<TextReader> PosixTextFiles::OpenTextFile(std::u16string_view path,
                                                         FileResult& why) {
  std::string native;
  if (!(why = NativePath(path, native))) return nullptr;
  // Only a regular file is opened: opening a FIFO would wait for a writer, and a device may do
  // something on open. Non-blocking, in case it was swapped for one after the check.
  struct stat st;
  if (::stat(native.c_str(), &st) == 0 && !(why = KindOf(st))) return nullptr;
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = errno == ENOENT ? FileResult::Failed(Problem::kMissing) : SystemError(errno);
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !(why = KindOf(st)) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    if (why) why = SystemError(errno);
    ::close(fd);
    return nullptr;
  }
  auto source = std::make_unique<FdSource>(fd);
  return std::make_unique<LineReader>(
      std::make_unique<TrackedSource>(std::move(source), readFiles_.Opened(IdOf(st), path)));
}

std::unique_ptr<TextWriter> PosixTextFiles::CreateTextFile(std::u16string_view path,
                                                           FileResult& why) {
  std::string native, target;
  if (!(why = NativePath(path, native)) || !(why = ResolveTarget(native, target))) return nullptr;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !(why = KindOf(st))) return nullptr;
  RemoveLeftoverTemps(FolderOf(target));
  // Make sure now that the folder takes a new file, so the run stops before any work if not.
  PosixRenameSteps probe(target, std::nullopt);
  if (!(why = CreateTempBeside(probe))) return nullptr;
  probe.RemoveTemp();
  return std::make_unique<ReplacingWriter>(target, readFiles_.StartWatch());
}

std::u16string PosixTextFiles::CurrentFolder() {
  return CurrentDirectory();
}

}  // namespace kelvora
