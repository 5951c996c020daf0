#pragma once
// The self-update service: asks the feed for a newer version, downloads it, checks its signature against the
// build's public key and replaces the running executable; a restart then executes the new file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::updater {

struct update_settings {
  std::string feed_url;    // the HTTPS address of latest.json
  std::string public_key;  // Base64 of the minisign .pub file
  std::string current_version;
  std::filesystem::path target;  // the file an update replaces: the running executable
  std::string ca_file;           // empty: the system's certificate authorities
  std::uint64_t max_download_bytes = 256ull << 20;
  std::uint64_t max_feed_bytes = 1ull << 20;
};

// What the feed offers for this platform.
struct update_offer {
  std::string version;
  std::string current_version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;
};

constexpr const char* update_platform = "linux-x86_64";

// Reads latest.json: nothing when its version is not strictly newer than the current one, an error when the
// feed is malformed or offers a newer version without a download for this platform.
result<std::optional<update_offer>> parse_update_feed(const std::string& feed_text,
                                                      const std::string& current_version);

result<std::optional<update_offer>> check_for_update(const update_settings& settings);

// The signature's trusted comment names the version it signs as one word "version:<version>", e.g.
// "version:1.2.3 file:velora-crm" (scripts/sign-update.sh writes it so).
inline constexpr std::string_view version_comment_prefix = "version:";
bool names_version(std::string_view trusted_comment, std::string_view version);

// Downloads the offer, verifies it and replaces settings.target; the target is left as it was on any failure.
// Only a version newer than settings.current_version whose signature names that version is installed.
status install_update(const update_settings& settings, const update_offer& offer);

// Holds the offers handed to the page, which names them back by a number. Safe to call from worker threads.
class update_service {
 public:
  explicit update_service(update_settings settings) : settings_(std::move(settings)) {}

  // The page's descriptor {rid, version, currentVersion, date, body}, or null when nothing newer is offered.
  result<nlohmann::json> check();
  status download_and_install(std::int64_t rid);

  const update_settings& settings() const { return settings_; }

 private:
  update_settings settings_;
  std::mutex mutex_;
  std::map<std::int64_t, update_offer> offers_;
  std::int64_t next_rid_ = 1;
};

}  // namespace velora_crm_lib::updater
