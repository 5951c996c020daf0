#pragma once
// The front end compiled into the executable: Brotli-compressed files found through a perfect-hash index.
// The record only refers to constant data; copying it copies no file.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "lib/assets/perfect_hash.h"

namespace velora_crm_lib::assets {

// One slot of the table; the words are 64 bits wide so the generated data has one fixed layout.
struct asset_entry {
  const unsigned char* key;
  std::uint64_t key_length;
  const unsigned char* data;
  std::uint64_t data_length;

  std::string_view key_text() const { return {reinterpret_cast<const char*>(key), key_length}; }
  std::span<const unsigned char> stored() const { return {data, data_length}; }
};

struct embedded_asset_table {
  std::uint64_t hash_key = 0;
  std::span<const displacement> pairs;
  std::span<const asset_entry> entries;  // in slot order
  // Content-security-policy hashes of the scripts ("'sha256-…'"); no policy is configured, so nothing reads
  // them.
  std::span<const char* const> script_hashes;
};

// The table compiled into this executable.
embedded_asset_table compiled_asset_table();

// The stored (compressed) bytes of a key, found by computing its slot.
std::optional<std::span<const unsigned char>> lookup(const embedded_asset_table& table, std::string_view key);

// The plain bytes of a key; nothing when the key is absent or its data does not decompress.
std::optional<std::vector<unsigned char>> fetch(const embedded_asset_table& table, std::string_view key);

// The policy hashes of a page: those of every page; no page has its own.
std::vector<std::string_view> policy_hashes(const embedded_asset_table& table, std::string_view page_key);

}  // namespace velora_crm_lib::assets
