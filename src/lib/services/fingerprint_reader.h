#pragma once
// The desktop's fingerprint service (fprintd, on the system bus) as this build's stand-in for Touch ID: the
// default reader, claimed for the one verification and released again.

#include <chrono>
#include <functional>

namespace velora_crm_lib::services {

inline constexpr std::chrono::milliseconds fingerprint_time_limit{60000};

// Calls `done` once, on the main loop: true when a reader exists and the user has enrolled a finger on it.
// No fingerprint service, no reader or no enrolled finger all give false.
void fingerprint_available(std::function<void(bool)> done);

// Asks the user to touch the default reader and calls `done` once, on the main loop: true for a matching
// finger, false for any other outcome (no service, no reader, no enrolled finger, no match, a reader error,
// or `limit` passing without an answer). The reader is released again in every case it was claimed.
void verify_fingerprint(std::function<void(bool)> done,
                        std::chrono::milliseconds limit = fingerprint_time_limit);

}  // namespace velora_crm_lib::services
