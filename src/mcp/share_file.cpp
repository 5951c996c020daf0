#include "mcp/share_file.h"

#include <simdjson.h>

#include "common/file_io.h"
#include "common/hex.h"

namespace velora_crm_lib::mcp {

const std::string not_sharing_text =
    "Velora isn't sharing with Claude right now. In Velora, open Settings \u2192 Claude and press \"Turn "
    "sharing "
    "on\" \u2014 Velora must be open. (Velora'da Ayarlar \u2192 Claude \u2192 \"Payla\u015f\u0131m\u0131 "
    "a\u00e7\"; "
    "Velora a\u00e7\u0131k olmal\u0131.)";
const std::string rewriting_text = "Velora is rewriting its share file; try again in a moment.";

struct share_storage {
  std::string text;
  simdjson::dom::parser parser;
};

namespace {

// The code unit of a \uXXXX escape starting at text[pos] (pointing at the backslash), or -1.
int escape_unit(const std::string& text, std::size_t pos) {
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return -1;
  int value = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    const int h = hex_digit_value(text[i]);
    if (h < 0) return -1;
    value = value * 16 + h;
  }
  return value;
}

std::string_view text_member(simdjson::dom::object object, std::string_view key) {
  std::string_view value;
  if (object[key].get_string().get(value) != simdjson::SUCCESS) return {};
  return value;
}

std::shared_ptr<share_storage> acquire_storage() {
  static std::shared_ptr<share_storage> spare = std::make_shared<share_storage>();
  if (spare.use_count() == 1) return spare;
  return std::make_shared<share_storage>();
}

result<share_file> parse_storage(std::shared_ptr<share_storage> storage);

}  // namespace

void replace_lone_surrogate_escapes(std::string& json_text) {
  std::size_t pos = 0;
  while ((pos = json_text.find('\\', pos)) != std::string::npos) {
    const int unit = escape_unit(json_text, pos);
    if (unit < 0) {
      pos += 2;  // any other escape, \\ included, is two characters long
      continue;
    }
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high) {
      const int next = escape_unit(json_text, pos + 6);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        pos += 12;
        continue;
      }
    }
    if (high || low) json_text.replace(pos + 2, 4, "FFFD");
    pos += 6;
  }
}

namespace {

result<share_file> parse_storage(std::shared_ptr<share_storage> storage) {
  std::string& text = storage->text;
  if (!simdjson::validate_utf8(text.data(), text.size())) return make_error(not_sharing_text);
  replace_lone_surrogate_escapes(text);
  text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
  share_file share;
  simdjson::dom::element root;
  if (storage->parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS) {
    return make_error(rewriting_text);
  }
  share.storage = std::move(storage);
  simdjson::dom::object top;
  if (root.get_object().get(top) != simdjson::SUCCESS) return share;
  simdjson::dom::array notes;
  if (top["notlar"].get_array().get(notes) == simdjson::SUCCESS) {
    share.notes.reserve(notes.size());
    for (simdjson::dom::element entry : notes) {
      share_note note;
      simdjson::dom::object object;
      if (entry.get_object().get(object) == simdjson::SUCCESS) {
        note = {text_member(object, "baslik"), text_member(object, "klasor"),
                text_member(object, "guncellendi"), text_member(object, "icerik")};
      }
      share.notes.push_back(note);
    }
  }
  simdjson::dom::array domains;
  if (top["domainler"].get_array().get(domains) == simdjson::SUCCESS) {
    for (simdjson::dom::element entry : domains) {
      share_domain domain;
      simdjson::dom::object object;
      if (entry.get_object().get(object) == simdjson::SUCCESS) {
        domain = {text_member(object, "ad"),
                  text_member(object, "kurulus"),
                  text_member(object, "domain_bitis"),
                  text_member(object, "hosting"),
                  text_member(object, "hosting_bitis"),
                  text_member(object, "mail"),
                  text_member(object, "mail_bitis")};
      }
      share.domains.push_back(domain);
    }
  }
  return share;
}

}  // namespace

result<share_file> parse_share(std::string_view text) {
  auto storage = acquire_storage();
  storage->text.assign(text);
  return parse_storage(std::move(storage));
}

result<share_file> load_share(const std::filesystem::path& data_dir) {
  auto storage = acquire_storage();
  if (!files::read_file_into(data_dir / share_file_name, storage->text, simdjson::SIMDJSON_PADDING)) {
    return make_error(not_sharing_text);
  }
  return parse_storage(std::move(storage));
}

}  // namespace velora_crm_lib::mcp
