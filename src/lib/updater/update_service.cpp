/*
 * Finds, verifies and installs updates. A check downloads the feed, keeps an offer only if its
 * version is newer, and stores it under a number for the page. An install looks that offer up,
 * repeats the version test, downloads the file into memory, verifies its signature and the version
 * named in it, and only then replaces the target. Settings do not change after construction, so
 * the mutex guards just the stored offers and their counter.
 */
#include "lib/updater/update_service.h"

#include <algorithm>

#include "common/json_text.h"
#include "lib/updater/file_replace.h"
#include "lib/updater/https_download.h"
#include "lib/updater/minisign_signature.h"
#include "lib/updater/version_order.h"

namespace velora_crm_lib::updater {
namespace {

// A value of the wrong type counts as missing, so a numeric "notes" is dropped while a numeric
// "version" makes the feed an error.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

download_limits limits_for(const update_settings& settings, std::uint64_t max_bytes) {
  download_limits limits;
  limits.max_bytes = max_bytes;
  limits.ca_file = settings.ca_file;
  return limits;
}

}  // namespace

result<std::optional<update_offer>> parse_update_feed(const std::string& feed_text,
                                                      const std::string& current_version) {
  auto current = parse_semantic_version(current_version);
  if (!current) return make_error(current.error());
  nlohmann::json feed = parse_json_text(feed_text);
  if (feed.is_discarded() || !feed.is_object()) return make_error("update feed is not a JSON object");
  auto version_text = optional_text(feed, "version");
  if (!version_text) return make_error("update feed has no version");
  auto offered = parse_semantic_version(*version_text);
  if (!offered) return make_error("update feed's " + offered.error());
  // Tested before the platforms, so a feed that is not newer gives no offer even when it lacks an
  // entry for this platform.
  if (compare(offered.value(), current.value()) <= 0) return std::optional<update_offer>{};

  auto platforms = feed.find("platforms");
  if (platforms == feed.end() || !platforms->is_object() || !platforms->contains(update_platform) ||
      !(*platforms)[update_platform].is_object())
    return make_error(std::string("update feed offers nothing for ") + update_platform);
  // Indexing a const object with a missing key is undefined in nlohmann::json, so the contains
  // test above has to come first.
  const auto& platform = (*platforms)[update_platform];
  auto url = optional_text(platform, "url");
  auto signature = optional_text(platform, "signature");
  if (!url || !signature) return make_error("update feed's download has no url or signature");

  update_offer offer;
  offer.version = *version_text;
  offer.current_version = current_version;
  offer.notes = optional_text(feed, "notes");
  offer.pub_date = optional_text(feed, "pub_date");
  offer.url = *url;
  offer.signature = *signature;
  return std::optional<update_offer>(std::move(offer));
}

result<std::optional<update_offer>> check_for_update(const update_settings& settings) {
  auto body = download_https(settings.feed_url, limits_for(settings, settings.max_feed_bytes));
  if (!body) return make_error(body.error());
  return parse_update_feed(std::string(body.value().begin(), body.value().end()), settings.current_version);
}

// Looks for the version as a whole word between spaces or tabs. With version "1.2.3", the comment
// "version:1.2.30 file:x" does not match, which a plain substring search would accept.
bool names_version(std::string_view trusted_comment, std::string_view version) {
  const std::string wanted = std::string(version_comment_prefix) + std::string(version);
  std::size_t at = 0;
  while (at < trusted_comment.size()) {
    // For the last word the search gives npos, which is capped to the text's length; at then
    // passes the end and the loop stops.
    const std::size_t end = std::min(trusted_comment.find_first_of(" \t", at), trusted_comment.size());
    if (trusted_comment.substr(at, end - at) == wanted) return true;
    at = end + 1;
  }
  return false;
}

status install_update(const update_settings& settings, const update_offer& offer) {
  // The feed is not signed: only the signature ties a download to a version, so a feed that offers an older
  // signed build as new is refused here, and nothing but a newer version is ever installed.
  auto current = parse_semantic_version(settings.current_version);
  if (!current) return make_error(current.error());
  auto offered = parse_semantic_version(offer.version);
  if (!offered) return make_error("update feed's " + offered.error());
  if (compare(offered.value(), current.value()) <= 0)
    return make_error("update " + offer.version + " is not newer than " + settings.current_version);
  auto bytes = download_https(offer.url, limits_for(settings, settings.max_download_bytes));
  if (!bytes) return make_error(bytes.error());
  // Nothing is written until this and the next check pass; the downloaded bytes exist only in
  // memory.
  auto trusted = verify_minisign(bytes.value(), offer.signature, settings.public_key);
  if (!trusted) return make_error(trusted.error());
  // The signature alone shows that the key's holder signed these bytes, not which version they
  // are. If the feed offers 2.0.0 but links a signed 1.0.0 build, the comment says "version:1.0.0"
  // and the install stops here.
  if (!names_version(trusted.value(), offer.version))
    return make_error("update signature's trusted comment does not name version " + offer.version);
  return replace_file(settings.target, bytes.value());
}

// The feed is fetched before the lock is taken, so a slow server does not hold up other calls.
// Each successful check stores a new entry, even for a version already offered, and numbers start
// at 1.
result<nlohmann::json> update_service::check() {
  auto offer = check_for_update(settings_);
  if (!offer) return make_error(offer.error());
  if (!offer.value()) return nlohmann::json(nullptr);
  const update_offer& found = *offer.value();
  nlohmann::json descriptor = {
      {"version", found.version},
      {"currentVersion", found.current_version},
      {"date", found.pub_date ? nlohmann::json(*found.pub_date) : nlohmann::json(nullptr)},
      {"body", found.notes ? nlohmann::json(*found.notes) : nlohmann::json(nullptr)}};
  std::lock_guard lock(mutex_);
  descriptor["rid"] = next_rid_;
  offers_.emplace(next_rid_++, found);
  return descriptor;
}

// Copies the offer out under the lock and installs without it, so checks can go on during a long
// download. The entry stays in the map, which lets the page try the same number again after a
// failure.
status update_service::download_and_install(std::int64_t rid) {
  update_offer offer;
  {
    std::lock_guard lock(mutex_);
    auto it = offers_.find(rid);
    if (it == offers_.end()) return make_error("no such update");
    offer = it->second;
  }
  return install_update(settings_, offer);
}

}  // namespace velora_crm_lib::updater
