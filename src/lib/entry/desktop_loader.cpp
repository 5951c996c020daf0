#include "lib/entry/desktop_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "lib/platform/fatal.h"

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U  // kernels from 6.3 seal memory files against running unless asked for
#endif

namespace velora_crm_lib {
namespace {

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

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
result<void*> open_file_of(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    ::close(fd);
    return make_error(::dlerror());
  }
  return handle;
}

// What the errors of the memory-file path say when the system is at fault rather than the image: no memory
// file, or (from the loader) code mapping refused.
constexpr std::string_view memory_file_refused = "memory file";
constexpr std::string_view mapping_refused = "failed to map segment";

result<void*> open_from_memory_file(std::span<const unsigned char> image) {
  int fd = ::memfd_create("velora-desktop", MFD_CLOEXEC | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = ::memfd_create("velora-desktop", MFD_CLOEXEC);
  if (fd < 0) return make_error(system_error("no memory file"));
  if (!write_all(fd, image)) {
    ::close(fd);
    return make_error("cannot fill the memory file");
  }
  auto handle = open_file_of(fd);
  if (!handle && handle.error().find(mapping_refused) != std::string::npos)
    return make_error(handle.error() + " (memory file)");
  return handle;
}

// A file only this user can read, removed as soon as it is mapped.
result<void*> open_from_private_file(std::span<const unsigned char> image) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path dir = runtime != nullptr && *runtime != '\0' ? runtime : std::filesystem::temp_directory_path();
  std::string path = (dir / "velora-desktop-XXXXXX").string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return make_error(system_error("cannot create " + path));
  ::unlink(path.c_str());
  if (!write_all(fd, image)) {
    ::close(fd);
    return make_error("cannot fill " + path);
  }
  return open_file_of(fd);
}

}  // namespace

result<desktop_entry> load_desktop_module(std::span<const unsigned char> image) {
  if (image.empty()) return make_error("the executable carries no desktop module");
  auto handle = open_from_memory_file(image);
  // Only a system that will not run code from memory files sends the module to a real file; a broken image
  // would fail there the same way.
  if (!handle && handle.error().find(memory_file_refused) != std::string::npos) {
    auto from_file = open_from_private_file(image);
    if (!from_file) return make_error(handle.error() + "; " + from_file.error());
    handle = std::move(from_file);
  }
  if (!handle) return make_error(handle.error());
  void* entry = ::dlsym(handle.value(), desktop_entry_symbol);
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
