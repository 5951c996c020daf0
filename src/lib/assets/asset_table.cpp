/*
 * Turns a key into the bytes of an embedded file. The key is hashed to one slot, the entry there
 * is compared with it, and its compressed bytes then go through a Brotli decoder window by window.
 * The lookup hands out a view of the table's data, while the fetch builds a new buffer; both
 * answer a failure with nothing.
 */
#include "lib/assets/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace velora_crm_lib::assets {

std::optional<std::span<const unsigned char>> lookup(const embedded_asset_table& table,
                                                     std::string_view key) {
  // The slot is computed modulo both sizes, so an empty table must leave before the division.
  if (table.pairs.empty() || table.entries.empty()) return std::nullopt;
  // With 3 pairs and 10 entries, g = 7 picks pair 1; if that is d1 = 2, d2 = 5, then f1 = 4, f2 =
  // 6 give 5 + 4 * 2 + 6 = 19, slot 9.
  const std::size_t slot =
      slot_of(hash_key(key, table.hash_key), table.pairs.data(), table.pairs.size(), table.entries.size());
  const asset_entry& entry = table.entries[slot];
  // An unknown key also lands on some slot, so only this comparison tells absent from present.
  if (entry.key_text() != key) return std::nullopt;
  return entry.stored();
}

namespace {

struct decoder_free {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

constexpr std::size_t window_size = 4096;

}  // namespace

std::optional<std::vector<unsigned char>> fetch(const embedded_asset_table& table, std::string_view key) {
  auto stored = lookup(table, key);
  if (!stored) return std::nullopt;
  std::unique_ptr<BrotliDecoderState, decoder_free> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return std::nullopt;

  std::vector<unsigned char> plain;
  plain.reserve(stored->size());
  unsigned char out_window[window_size];
  std::size_t offset = 0;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT;
  while (true) {
    // Feed at most one window of input at a time, as the stream arrives from a reader.
    const std::size_t chunk = std::min(window_size, stored->size() - offset);
    std::size_t available_in = chunk;
    const uint8_t* next_in = stored->data() + offset;
    do {
      std::size_t available_out = window_size;
      uint8_t* next_out = out_window;
      result = BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out,
                                             nullptr);
      // What the decoder left free is not output: 96 bytes free means 4000 were written.
      plain.insert(plain.end(), out_window, out_window + (window_size - available_out));
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    offset += chunk - available_in;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (result == BROTLI_DECODER_RESULT_ERROR) return std::nullopt;
    // Needs more input but there is none: a truncated stream.
    if (offset >= stored->size()) return std::nullopt;
  }
  // Bytes after the end of the stream mean the data is not one Brotli stream.
  if (offset != stored->size()) return std::nullopt;
  return plain;
}

std::vector<std::string_view> policy_hashes(const embedded_asset_table& table, std::string_view) {
  return {table.script_hashes.begin(), table.script_hashes.end()};
}

}  // namespace velora_crm_lib::assets
