/*
 * Fetches one HTTPS address into memory under a size cap and time limits. download_https sets up a
 * curl handle for each call, and curl feeds the body piece by piece to append_body, which collects
 * it in a transfer on the caller's stack. Either the whole body or an error comes back, never a
 * partial one.
 */
#include "lib/updater/https_download.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>
#include <mutex>

namespace velora_crm_lib::updater {
namespace {

struct easy_deleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct transfer {
  std::vector<std::uint8_t> body;
  std::uint64_t max_bytes = 0;
  // Set by append_body so that download_https can tell its own abort from other write errors.
  bool over_cap = false;
};

size_t append_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<transfer*>(user);
  size_t n = size * count;
  // Servers that send no length (chunked answers) are held to the cap here; curl checks a declared length
  // itself.
  if (t->body.size() + n > t->max_bytes) {
    t->over_cap = true;
    // Returning fewer bytes than offered makes curl abort. With a cap of 100 and 90 bytes held, 10
    // more are accepted and 20 are refused.
    return 0;
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

}  // namespace

bool is_https_url(const std::string& url) {
  // The scheme alone is 8 characters, so something must follow it; upper case is accepted.
  return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

result<std::vector<std::uint8_t>> download_https(const std::string& url, const download_limits& limits) {
  if (!is_https_url(url)) return make_error("refusing a download that is not HTTPS: " + url);
  static std::once_flag curl_ready;
  // curl's global set-up has to happen once before any handle is made, even if several threads
  // download at the same time.
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, easy_deleter> curl(curl_easy_init());
  if (!curl) return make_error("network library failed to start");
  CURL* h = curl.get();
  transfer t;
  t.max_bytes = limits.max_bytes;
  char error_buffer[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  // Applies to each redirect as well, which the check on the first address cannot see.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!limits.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, limits.ca_file.c_str());
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  // Turns HTTP statuses of 400 and above into failures, so an error page is not returned as the
  // download.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_seconds);
  // Gives up when the rate stays below one byte per second for the stall time; a slow but moving
  // transfer has no overall limit.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.stall_timeout_seconds);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "velora-crm-updater");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);

  CURLcode code = curl_easy_perform(h);
  // Tested before the general failure, because an abort from append_body reaches here as a plain
  // write error.
  if (t.over_cap || code == CURLE_FILESIZE_EXCEEDED)
    return make_error("download is larger than allowed: " + url);
  if (code != CURLE_OK)
    return make_error("download failed: " + url + ": " +
                      (error_buffer[0] ? error_buffer : curl_easy_strerror(code)));
  return std::move(t.body);
}

}  // namespace velora_crm_lib::updater
