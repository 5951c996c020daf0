#include "lib/entry/desktop_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/os_error.h"
#include "lib/platform/fatal.h"

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U  // kernels from 6.3 seal memory files against running unless asked for
#endif

namespace velora_crm_lib {
namespace {

std::string system_error(const std::string& what) {
  const int error = errno;
  return what + ": " + os_error_text(error);
}

// One way of handing the image to the loader. `system_refused` tells a system that will not run code from
// there (worth another way) from an image the loader cannot use (which fails every way alike).
struct attempt {
  void* handle = nullptr;
  std::string error;
  bool system_refused = false;
};

attempt refused(std::string error) { return {nullptr, std::move(error), true}; }

status write_all(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return make_error(system_error("cannot write the desktop module"));
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return ok_status();
}

// Lazy binding, as for the libraries the executable itself names: the start-up pays only for what it calls.
// A loaded module keeps its file open: the loader knows modules by path, and a later file given the same
// descriptor number would otherwise be taken for the one already loaded.
attempt load_from(int fd, std::span<const unsigned char> image) {
  if (auto written = write_all(fd, image); !written) {
    ::close(fd);
    return refused(written.error());
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return {handle, {}, false};
  std::string error = ::dlerror();
  ::close(fd);
  // The loader's words when mapping the code was not allowed.
  const bool mapping_refused = error.find("failed to map segment") != std::string::npos;
  return {nullptr, std::move(error), mapping_refused};
}

attempt load_from_memory_file(std::span<const unsigned char> image) {
  int fd = ::memfd_create("velora-desktop", MFD_CLOEXEC | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = ::memfd_create("velora-desktop", MFD_CLOEXEC);
  if (fd < 0) return refused(system_error("no memory file"));
  return load_from(fd, image);
}

// A file only this user can read, removed before anything is written to it.
attempt load_from_private_file(std::span<const unsigned char> image) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path dir =
      runtime != nullptr && *runtime != '\0' ? runtime : std::filesystem::temp_directory_path();
  std::string path = (dir / "velora-desktop-XXXXXX").string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return refused(system_error("cannot create " + path));
  ::unlink(path.c_str());
  return load_from(fd, image);
}

}  // namespace

result<desktop_entry> load_desktop_module(std::span<const unsigned char> image) {
  if (image.empty()) return make_error("the executable carries no desktop module");
  attempt loaded = load_from_memory_file(image);
  if (loaded.handle == nullptr && loaded.system_refused) {
    attempt from_file = load_from_private_file(image);
    if (from_file.handle == nullptr) return make_error(loaded.error + "; " + from_file.error);
    loaded = std::move(from_file);
  }
  if (loaded.handle == nullptr) return make_error(loaded.error);
  void* entry = ::dlsym(loaded.handle, desktop_entry_symbol);
  // Left loaded on this error: nothing runs from it, and the start-up ends here.
  if (entry == nullptr) return make_error(std::string("the desktop module has no ") + desktop_entry_symbol);
  return reinterpret_cast<desktop_entry>(entry);
}

int run_desktop_module(std::span<const unsigned char> image, bool automation) {
  auto entry = load_desktop_module(image);
  if (!entry) fatal("cannot load the desktop shell: " + entry.error());
  return entry.value()(automation ? 1 : 0);
}

}  // namespace velora_crm_lib
