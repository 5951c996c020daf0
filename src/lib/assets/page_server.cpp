/*
 * Answers a page request from the embedded table. The raw path is cleaned into a requested path,
 * which is expanded into candidate keys; the first key that can be fetched supplies the body. HTML
 * bodies are made valid UTF-8 before the content type is chosen, first from the bytes and then
 * from the extension. The type is judged by the requested path, not by the key that answered.
 */
#include "lib/assets/page_server.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/hex.h"
#include "common/unicode_text.h"

namespace velora_crm_lib::assets {

namespace {

// A "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text. "%2F" gives 2 * 16 + 15 = 47, a "/", while a text
    // ending in "%2" keeps those two characters.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_digit_value(text[i + 1]);
      const int lo = hex_digit_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test comes first because the subtraction is unsigned and would wrap for a short text.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool starts_with_bytes(std::span<const unsigned char> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// The HTML signatures of the MIME sniffing standard: optional leading white space, a tag name in any case,
// then a blank or ">".
bool looks_like_html(std::span<const unsigned char> bytes) {
  static constexpr std::array<std::string_view, 17> tags = {
      "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
      "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--"};
  std::size_t start = 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' ||
                                  bytes[start] == '\r' || bytes[start] == '\f')) {
    ++start;
  }
  for (std::string_view tag : tags) {
    // The extra byte is the one read as `after`, so a body that ends right behind the tag name
    // does not match.
    if (bytes.size() < start + tag.size() + 1) continue;
    bool same = true;
    for (std::size_t i = 0; i < tag.size() && same; ++i) {
      same = std::toupper(bytes[start + i]) == static_cast<unsigned char>(tag[i]);
    }
    const unsigned char after = bytes[start + tag.size()];
    // The byte after the name keeps short tags from matching longer ones: "<body>" fails against
    // "<B" because "o" follows, then matches "<BODY". A comment opener needs no such end.
    if (same && (after == ' ' || after == '>' || tag == "<!--")) return true;
  }
  return false;
}

std::optional<std::string> type_from_signature(std::span<const unsigned char> bytes) {
  if (looks_like_html(bytes)) return "text/html";
  if (starts_with_bytes(bytes, "wOFF") || starts_with_bytes(bytes, "wOF2")) return "application/font-woff";
  // The length is given because the signature contains zero bytes, at which a plain literal would
  // end.
  if (starts_with_bytes(bytes, std::string_view("\x00\x01\x00\x00\x00", 5)) ||
      starts_with_bytes(bytes, "OTTO")) {
    return "application/font-sfnt";
  }
  if (starts_with_bytes(bytes, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts_with_bytes(bytes, "\xff\xd8\xff")) return "image/jpeg";
  if (starts_with_bytes(bytes, "GIF87a") || starts_with_bytes(bytes, "GIF89a")) return "image/gif";
  // RIFF is a shared container: bytes 4 to 7 hold a size and the format name starts at 8, so 12
  // bytes must be there before the subspan is taken.
  if (starts_with_bytes(bytes, "RIFF") && bytes.size() >= 12 && starts_with_bytes(bytes.subspan(8), "WEBP")) {
    return "image/webp";
  }
  if (starts_with_bytes(bytes, std::string_view("\0asm", 4))) return "application/wasm";
  return std::nullopt;
}

std::string type_from_extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // Only the last path segment counts, so "v1.2/orders" has no extension and is taken for a page.
  if (dot == std::string_view::npos) return "text/html";
  std::string ext(name.substr(dot + 1));
  // Taking unsigned char keeps the argument of tolower in its allowed range for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  struct row {
    std::string_view ext;
    std::string_view type;
  };
  static constexpr std::array<row, 17> table = {{
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"html", "text/html"},
      {"htm", "text/html"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"txt", "text/plain"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"woff", "application/font-woff"},
      {"woff2", "application/font-woff"},
      {"ttf", "application/font-sfnt"},
  }};
  for (const row& r : table) {
    if (r.ext == ext) return std::string(r.type);
  }
  return "text/html";
}

}  // namespace

std::string requested_path(std::string_view raw_path) {
  // This happens before decoding, so an encoded slash at the end survives: "/a/" becomes "a", but
  // "/a%2F" becomes "a/".
  if (!raw_path.empty() && raw_path.back() == '/') raw_path.remove_suffix(1);
  std::string path = unicode::lossy_utf8(percent_decode(raw_path));
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

std::vector<std::string> candidate_keys(std::string_view requested) {
  const std::string key = "/" + std::string(requested);
  // For "orders/42" the keys are "/orders/42", "/orders/42.html", "/orders/42/index.html" and
  // "/index.html". An exact file wins, and the last key lets an unmatched path still receive the
  // start page.
  return {key, key + ".html", key + "/index.html", "/index.html"};
}

std::string content_type_for(std::span<const unsigned char> bytes, std::string_view requested) {
  // This must precede the signatures, since an SVG file that opens with a comment would be taken
  // for HTML.
  if (ends_with(requested, ".svg")) return "image/svg+xml";
  if (auto by_bytes = type_from_signature(bytes)) return *by_bytes;
  return type_from_extension(requested);
}

std::optional<served_file> serve(const embedded_asset_table& table, std::string_view raw_path) {
  const std::string requested = requested_path(raw_path);
  for (std::string& key : candidate_keys(requested)) {
    // A key whose data does not decompress counts as absent, and the next candidate is tried.
    auto plain = fetch(table, key);
    if (!plain) continue;
    served_file file{std::move(key), std::move(*plain), {}};
    if (ends_with(file.key, ".html")) {
      const std::string text = unicode::lossy_utf8(
          std::string_view(reinterpret_cast<const char*>(file.body.data()), file.body.size()));
      file.body.assign(text.begin(), text.end());
    }
    file.content_type = content_type_for(file.body, requested);
    return file;
  }
  return std::nullopt;
}

}  // namespace velora_crm_lib::assets
