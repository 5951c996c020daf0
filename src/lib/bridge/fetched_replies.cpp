#include "lib/bridge/fetched_replies.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "lib/platform/loop_callbacks.h"

namespace velora_crm_lib::bridge {
namespace {

// 128 bits from the kernel's generator: the address is the only thing that keeps another page's script from
// fetching the records.
std::optional<std::string> random_name() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string name;
  for (std::uint8_t byte : bytes) {
    name += digits[byte >> 4];
    name += digits[byte & 0xf];
  }
  return name;
}

}  // namespace

fetched_replies::fetched_replies(std::chrono::milliseconds kept_for) : kept_for_(kept_for) {}

fetched_replies::~fetched_replies() {
  for (auto& [path, held] : kept_) {
    g_source_remove(held.timer);
    g_bytes_unref(held.bytes);
  }
}

std::optional<std::string> fetched_replies::keep(GBytes* bytes) {
  const auto name = random_name();
  if (!name) return std::nullopt;
  std::string path = std::string(fetched_reply_folder) + *name;
  // The page that asked may be gone (reloaded, its process ended) and never fetch: the bytes go after a while.
  const guint timer = run_after(kept_for_, [this, path] { drop(path); });
  kept_.emplace(path, entry{g_bytes_ref(bytes), timer});
  return path;
}

GBytes* fetched_replies::take(std::string_view path) {
  auto found = kept_.find(path);
  if (found == kept_.end()) return nullptr;
  GBytes* bytes = found->second.bytes;
  g_source_remove(found->second.timer);
  kept_.erase(found);
  return bytes;
}

void fetched_replies::drop(const std::string& path) {
  auto found = kept_.find(path);
  if (found == kept_.end()) return;
  // Called from the timer itself, which then ends.
  g_bytes_unref(found->second.bytes);
  kept_.erase(found);
}

fetched_replies& large_replies() {
  static fetched_replies shelf;
  return shelf;
}

}  // namespace velora_crm_lib::bridge
