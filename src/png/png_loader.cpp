#include "png/png_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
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
