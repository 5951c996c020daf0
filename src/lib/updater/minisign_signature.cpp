/*
 * Checks a minisign signature over bytes held in memory and hands back the trusted comment. The
 * key and the signature both arrive as Base64 of a whole text file, so each is decoded once to get
 * the file's lines and again for the binary line inside it. Format, algorithm and key id are
 * settled before any cryptography runs. The signature over the data comes next, then the global
 * signature over the comment, and the comment is returned only after both hold. Each failure ends
 * the check with its own error.
 */
#include "lib/updater/minisign_signature.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace velora_crm_lib::updater {
namespace {

constexpr size_t key_id_size = 8;
constexpr size_t algorithm_size = 2;
constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

// Strict decoding: no characters are skipped, and because an end pointer is passed, libsodium
// reports success even when it stops early. Comparing that pointer with the end of the text is
// what rejects trailing characters, a final newline included.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  // Rounded up so that an incomplete last group still fits: 5 characters give 5 / 4 * 3 + 3 = 6
  // bytes of room. The real length is set after decoding.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

// The lines of a minisign text file, without their line ends ("\r\n" tolerated).
std::vector<std::string_view> text_lines(std::string_view text) {
  // The views point into the caller's buffer, which must outlive them. A final line end adds no
  // empty line: "a\nb\n" gives two lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

struct public_key {
  std::array<std::uint8_t, key_id_size> key_id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key{};
};

// The second line decodes to the algorithm, the key id and the Ed25519 key, 2 + 8 + 32 = 42 bytes.
// The exact size is checked first, so the copies below cannot read past the end.
result<public_key> parse_public_key(std::string_view base64_file) {
  auto file = decode_base64(base64_file);
  if (!file) return make_error("update key is not valid Base64");
  auto lines = text_lines({reinterpret_cast<const char*>(file->data()), file->size()});
  if (lines.size() < 2 || !lines[0].starts_with(untrusted_prefix))
    return make_error("update key is malformed");
  auto raw = decode_base64(lines[1]);
  if (!raw || raw->size() != algorithm_size + key_id_size + crypto_sign_PUBLICKEYBYTES ||
      std::memcmp(raw->data(), "Ed", algorithm_size) != 0)
    return make_error("update key is malformed");
  public_key key;
  std::memcpy(key.key_id.data(), raw->data() + algorithm_size, key_id_size);
  std::memcpy(key.key.data(), raw->data() + algorithm_size + key_id_size, key.key.size());
  return key;
}

}  // namespace

result<std::string> verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_base64,
                       std::string_view public_key_base64) {
  // libsodium returns 1 when it is already initialised, so only a negative result is a failure and
  // repeated calls are fine.
  if (sodium_init() < 0) return make_error("cryptography library failed to start");
  auto parsed_key = parse_public_key(public_key_base64);
  if (!parsed_key) return make_error(parsed_key.error());
  const public_key* key = &parsed_key.value();

  auto file = decode_base64(signature_base64);
  if (!file) return make_error("update signature is not valid Base64");
  // The lines are views into file, which therefore has to stay alive until the trusted comment has
  // been copied out at the end.
  auto lines = text_lines({reinterpret_cast<const char*>(file->data()), file->size()});
  if (lines.size() < 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
    return make_error("update signature is malformed");
  auto signature = decode_base64(lines[1]);
  auto global_signature = decode_base64(lines[3]);
  // The signature line holds algorithm, key id and signature, 2 + 8 + 64 = 74 bytes; the global
  // signature line is the bare 64 bytes.
  if (!signature || signature->size() != algorithm_size + key_id_size + crypto_sign_BYTES ||
      !global_signature || global_signature->size() != crypto_sign_BYTES)
    return make_error("update signature is malformed");

  std::string_view algorithm(reinterpret_cast<const char*>(signature->data()), algorithm_size);
  bool prehashed = algorithm == "ED";
  if (!prehashed && algorithm != "Ed") return make_error("update signature uses an unknown algorithm");
  // Comparing ids first gives a clearer error for a wrong key. The id proves nothing by itself;
  // the verification below does.
  if (std::memcmp(signature->data() + algorithm_size, key->key_id.data(), key_id_size) != 0)
    return make_error("update signature was made with another key");

  const std::uint8_t* sig = signature->data() + algorithm_size + key_id_size;
  int verified;
  if (prehashed) {
    // The signer signed the 64-byte hash, not the data, so the size must stay at the maximum:
    // another output length gives a different BLAKE2b hash and no signature would match.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(sig, hash.data(), hash.size(), key->key.data());
  } else {
    verified = crypto_sign_verify_detached(sig, data.data(), data.size(), key->key.data());
  }
  if (verified != 0) return make_error("update signature does not match the download");

  // The global signature covers the file signature followed by the trusted comment's text.
  std::string_view trusted = lines[2].substr(trusted_prefix.size());
  // Only the 64 signature bytes are covered, without the algorithm and key id before them.
  // Including them here would make every global signature fail.
  std::vector<std::uint8_t> signed_comment(sig, sig + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), trusted.begin(), trusted.end());
  if (crypto_sign_verify_detached(global_signature->data(), signed_comment.data(), signed_comment.size(),
                                  key->key.data()) != 0)
    return make_error("update signature's trusted comment was altered");
  return std::string(trusted);
}

}  // namespace velora_crm_lib::updater
