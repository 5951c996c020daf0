#pragma once
// The URL rule of the opener: an address is opened only when it parses and matches an allowed pattern.

#include <string>

#include "common/result.h"
#include "lib/grant/command_grant.h"

namespace velora_crm_lib::grant {

// Yields the address to open (scheme in lower case, the rest as sent) or the refusal text.
result<std::string> check_url(const granted_scopes& scopes, const std::string& address);

}  // namespace velora_crm_lib::grant
