#pragma once
// Large answers (a backup file's records) wait here for the page to fetch them from the app's own origin. Sent as
// a script message, one answer is copied whole three times more in the shell (the engine's string, its serialised
// form, the message to the web process); streamed as a response, the shell holds only its bytes. Each answer is
// fetched once, under an address no one can guess, and is dropped unfetched after a while. Main thread only.

#include <glib.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velora_crm_lib::bridge {

// The folder of the app's addresses the answers are fetched from; no asset of the page lies under it.
inline constexpr std::string_view fetched_reply_folder = "/.velora-reply/";

class fetched_replies {
 public:
  explicit fetched_replies(std::chrono::milliseconds kept_for = std::chrono::seconds(60));
  ~fetched_replies();
  fetched_replies(const fetched_replies&) = delete;
  fetched_replies& operator=(const fetched_replies&) = delete;

  // Keeps the bytes (a reference is taken) and gives the path to fetch them from; nothing when the system has no
  // random bytes to name them with.
  std::optional<std::string> keep(GBytes* bytes);
  // The bytes kept under that path, now no longer kept (the caller owns the reference); null when none are.
  GBytes* take(std::string_view path);
  std::size_t size() const { return kept_.size(); }

 private:
  struct entry {
    GBytes* bytes;
    guint timer;
  };
  void drop(const std::string& path);

  std::chrono::milliseconds kept_for_;
  std::map<std::string, entry, std::less<>> kept_;
};

// The process's one shelf, shared by the bridge that keeps the answers and the scheme handler that serves them.
fetched_replies& large_replies();

}  // namespace velora_crm_lib::bridge
