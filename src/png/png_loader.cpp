#include "png/png_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/utf8.h"
#include "png/display_list_wire.h"
#include "png/png_abi.h"
#include "png/png_messages.h"

namespace kelvora {
namespace {

// The module once loaded, or why it could not be; tried only once per process.
struct LoadedModule {
  bool tried = false;
  kelvora_png_draw_fn draw = nullptr;
  std::u16string problem;
};

std::u16string DlError() {
  const char* text = ::dlerror();
  return FromUtf8(text ? text : "unknown error");
}

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Why the file cannot be a whole shared object, checked before dlopen maps it: a FIFO would
// make dlopen wait for a writer that never comes, and a file cut short (an install or update
// that did not finish) is mapped past its end, which ends the process with SIGBUS when touched.
// Nothing when it may be loaded, or when it is no ELF file or cannot be opened (dlopen then
// says why).
std::optional<std::u16string> NotAWholeModule(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return FromUtf8(std::generic_category().message(errno));
  if (S_ISFIFO(st.st_mode)) return u"名前付きパイプ (FIFO) です。通常のファイルではありません";
  if (!S_ISREG(st.st_mode)) return u"通常のファイルではありません";
  const auto size = static_cast<std::uint64_t>(st.st_size);
  ElfW(Ehdr) header;
  if (!ReadAt(fd, &header, sizeof header, 0) ||
      std::string_view(reinterpret_cast<const char*>(header.e_ident), 4) !=
          "\x7F"
          "ELF") {
    return std::nullopt;  // no shared object at all: dlopen reads no further and says so
  }
  // Every part the headers name must lie within the file.
  std::uint64_t end =
      std::max<std::uint64_t>(header.e_shoff + std::uint64_t{header.e_shnum} * header.e_shentsize,
                              header.e_phoff + std::uint64_t{header.e_phnum} * header.e_phentsize);
  for (std::size_t i = 0; i < header.e_phnum && end <= size; ++i) {
    ElfW(Phdr) segment;
    if (header.e_phentsize != sizeof segment ||
        !ReadAt(fd, &segment, sizeof segment,
                static_cast<off_t>(header.e_phoff + i * sizeof segment))) {
      break;
    }
    if (segment.p_type == PT_LOAD)
      end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
  }
  if (end <= size) return std::nullopt;
  return u"ファイルが途中で切れています (" + FromUtf8(std::to_string(size)) + u" バイト、" +
         FromUtf8(std::to_string(end)) + u" バイト以上あるはずです。インストールし直してください)";
}

void Load(const std::vector<std::filesystem::path>& folders, LoadedModule& module) {
  if (folders.empty()) {
    module.problem = messages::PngModuleNotFound();
    return;
  }
  std::filesystem::path path = folders.back() / kPngModuleName;
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    if (std::filesystem::exists(folder / kPngModuleName, error)) {
      path = folder / kPngModuleName;
      break;
    }
  }
  const std::u16string shown = PathFromBytes(path.native());
  if (std::optional<std::u16string> why = NotAWholeModule(path)) {
    module.problem = messages::CannotLoadPngModule(shown, *why);
    return;
  }
  // Kept loaded to the end of the process: Qt does not expect to be unloaded.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    module.problem = messages::CannotLoadPngModule(shown, DlError());
    return;
  }
  auto version =
      reinterpret_cast<kelvora_png_abi_version_fn>(::dlsym(handle, KELVORA_PNG_ABI_SYMBOL));
  if (!version) {
    module.problem = messages::CannotLoadPngModule(shown, DlError());
    return;
  }
  if (const std::uint32_t found = version(); found != KELVORA_PNG_ABI_VERSION) {
    module.problem = messages::WrongPngModuleVersion(shown, found, KELVORA_PNG_ABI_VERSION);
    return;
  }
  module.draw = reinterpret_cast<kelvora_png_draw_fn>(::dlsym(handle, KELVORA_PNG_DRAW_SYMBOL));
  if (!module.draw) module.problem = messages::CannotLoadPngModule(shown, DlError());
}

void AppendTo(void* context, const unsigned char* bytes, size_t size) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

std::vector<std::filesystem::path> PngModuleFolders() {
  std::string exe(4096, '\0');
  const ssize_t size = ::readlink("/proc/self/exe", exe.data(), exe.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= exe.size()) return {};
  exe.resize(static_cast<std::size_t>(size));
  const std::filesystem::path folder = std::filesystem::path(exe).parent_path();
  return {folder, (folder / KELVORA_PNG_MODULE_INSTALL_DIR).lexically_normal()};
}

PngEncoder PngModuleEncoder(std::vector<std::filesystem::path> folders) {
  auto module = std::make_shared<LoadedModule>();
  return [folders = std::move(folders), module](const DisplayList& list) -> PngBytes {
    if (!module->tried) {
      module->tried = true;
      Load(folders, *module);
    }
    PngBytes result;
    if (!module->draw) {
      result.problem = module->problem;
      return result;
    }
    const std::string wire = EncodeDisplayList(list);
    std::string png;
    if (module->draw(reinterpret_cast<const unsigned char*>(wire.data()), wire.size(), AppendTo,
                     &png) == KELVORA_PNG_OK) {
      result.bytes = std::move(png);
    }
    return result;
  };
}

}  // namespace kelvora
