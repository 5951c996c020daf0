#pragma once
// Checks minisign signatures: the update feed carries each download's signature as the Base64 text of its
// .sig file, and the build carries the public key as the Base64 text of its .pub file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib::updater {

// Succeeds only when the signature's key id is the public key's, its algorithm is Ed25519 over the data
// ("Ed") or over the data's BLAKE2b-512 hash ("ED"), the signature holds, and the trusted comment's global
// signature holds. Gives the trusted comment, which the signer vouches for together with the data.
result<std::string> verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_base64,
                       std::string_view public_key_base64);

}  // namespace velora_crm_lib::updater
