#pragma once
// Fetches one resource over HTTPS into memory: certificates checked, redirects only to HTTPS, a size cap.

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace velora_crm_lib::updater {

struct download_limits {
  std::uint64_t max_bytes = 0;
  // A PEM bundle of trusted certificate authorities; empty means the system's.
  std::string ca_file;
  long connect_timeout_seconds = 20;
  // The transfer gives up when it stays below one byte a second for this long (a stalled server).
  long stall_timeout_seconds = 60;
};

// True when the address starts with "https://" (scheme compared without regard to case).
bool is_https_url(const std::string& url);

result<std::vector<std::uint8_t>> download_https(const std::string& url, const download_limits& limits);

}  // namespace velora_crm_lib::updater
