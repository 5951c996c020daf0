/*
 * Turns the desktop app's JSON share file into records of string views over one owned block of
 * text, and prepares the folded forms that searches look in. Text passes through UTF-8 validation,
 * surrogate repair, a DOM parse and the copying of the members, after which the parser can go.
 * load_share keeps the last result under a mutex and hands it out by shared pointer, so a caller's
 * file outlives a later reload. The search forms and their sketches are built lazily behind
 * separate once flags, so threads sharing a file build them once.
 */
#include "mcp/share_file.h"

#include <simdjson.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "common/file_io.h"
#include "common/hex.h"
#include "mcp/norm.h"

namespace velora_crm_lib::mcp {

const std::string not_sharing_text =
    "Velora isn't sharing with Claude right now. In Velora, open Settings \u2192 Claude and press \"Turn "
    "sharing "
    "on\" \u2014 Velora must be open. (Velora'da Ayarlar \u2192 Claude \u2192 \"Payla\u015f\u0131m\u0131 "
    "a\u00e7\"; "
    "Velora a\u00e7\u0131k olmal\u0131.)";
const std::string rewriting_text = "Velora is rewriting its share file; try again in a moment.";

namespace {

// The code unit of a \uXXXX escape starting at text[pos] (pointing at the backslash), or -1.
int escape_unit(const std::string& text, std::size_t pos) {
  // The length test also covers a pos beyond the end, which happens when the caller looks for a
  // second half after an escape that closes the text.
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return -1;
  int value = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    const int h = hex_digit_value(text[i]);
    if (h < 0) return -1;
    // For D83D the value runs 13, 216, 3459, 55357, which is 0xD83D.
    value = value * 16 + h;
  }
  return value;
}

std::string_view text_member(simdjson::dom::object object, std::string_view key) {
  std::string_view value;
  // A missing key and a value of another type both surface as an error at the end of this chain.
  // The view returned points into the parser's memory, so it holds only until own_texts copies it.
  if (object[key].get_string().get(value) != simdjson::SUCCESS) return {};
  return value;
}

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
    // A low half seen here had no high half before it. Four digits replace four, so the text keeps
    // its length and the padding behind it.
    if (high || low) json_text.replace(pos + 2, 4, "FFFD");
    pos += 6;
  }
}

namespace {

template <typename Record, std::size_t N>
std::size_t text_size(const std::vector<Record>& records, const share_member<Record> (&members)[N]) {
  std::size_t total = 0;
  for (const Record& record : records) {
    for (const auto& member : members) total += (record.*member.text).size();
  }
  return total;
}

// Points every text of the records into the block at next, copying it there.
template <typename Record, std::size_t N>
void take_texts(std::vector<Record>& records, const share_member<Record> (&members)[N], char*& next) {
  for (Record& record : records) {
    for (const auto& member : members) {
      std::string_view& text = record.*member.text;
      // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes;
      // resetting it also drops any pointer into the parser's memory.
      if (text.empty()) {
        text = {};
        continue;
      }
      std::memcpy(next, text.data(), text.size());
      text = {next, text.size()};
      next += text.size();
    }
  }
}

// Copies every member text into one block the share file owns, so the parser's memory can go.
void own_texts(share_file& share) {
  // The full size is needed first, because the views will point into the block and it cannot grow
  // afterwards.
  const std::size_t total =
      text_size(share.notes, share_note_members) + text_size(share.domains, share_domain_members);
  share.texts = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(total, 1));
  char* next = share.texts.get();
  // next is passed by reference, so the domains go on where the notes ended. Sizing and copying
  // walk the same member lists, which keeps the copies within total.
  take_texts(share.notes, share_note_members, next);
  take_texts(share.domains, share_domain_members, next);
}

// Reads the array `key` of the share file into records, one for each element.
template <typename Record, std::size_t N>
void read_records(simdjson::dom::object top, const char* key, std::vector<Record>& records,
                  const share_member<Record> (&members)[N]) {
  simdjson::dom::array array;
  // A missing key or a value that is no array leaves the records empty and is not an error.
  if (top[key].get_array().get(array) != simdjson::SUCCESS) return;
  records.reserve(array.size());
  for (simdjson::dom::element entry : array) {
    Record& record = records.emplace_back();
    // A member that is not an object still takes its place, as a record of empty texts.
    simdjson::dom::object object;
    if (entry.get_object().get(object) != simdjson::SUCCESS) continue;
    for (const auto& member : members) record.*member.text = text_member(object, member.key);
  }
}

// Parses the text, which has SIMDJSON_PADDING bytes of room behind it.
result<share_file> parse_padded(std::string& text) {
  // Checked before parsing so that bad UTF-8 gets the not-sharing reply, while broken JSON, such
  // as a half-written file, gets the rewriting reply.
  if (!simdjson::validate_utf8(text.data(), text.size())) return make_error(not_sharing_text);
  replace_lone_surrogate_escapes(text);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  // The false stops simdjson from making its own padded copy, so it may read past the end of text;
  // that is why callers must provide the spare capacity.
  if (parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS) {
    return make_error(rewriting_text);
  }
  share_file share;
  simdjson::dom::object top;
  if (root.get_object().get(top) != simdjson::SUCCESS) return share;
  read_records(top, "notlar", share.notes, share_note_members);
  read_records(top, "domainler", share.domains, share_domain_members);
  // Must run before parser is destroyed, as the views still point into its memory. Returning share
  // is fine afterwards: moving the unique_ptr leaves the block at the same address.
  own_texts(share);
  return share;
}

// The last share file read. The open descriptor keeps its inode from going to another file while the
// identity names it.
struct kept_share {
  std::mutex mutex;
  files::file_identity identity;
  unique_fd fd;
  std::shared_ptr<const share_file> share;
};

kept_share& kept() {
  static kept_share k;
  return k;
}

}  // namespace

folded_notes::pair_sketch folded_notes::sketch_of(std::string_view form) {
  pair_sketch sketch{};
  for (std::size_t i = 1; i < form.size(); ++i) {
    // The casts to unsigned char keep bytes above 0x7F from sign-extending into the other half of
    // the pair. For "ab" the pair is 0x6162, which hashes to bit 300: word 4, bit 44.
    const std::uint32_t pair = static_cast<std::uint32_t>(static_cast<unsigned char>(form[i - 1])) << 8 |
                               static_cast<unsigned char>(form[i]);
    const unsigned bit = (pair * 2654435761u) >> (32 - 9);  // 9 bits: sketch_words * 64 = 512
    sketch[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  return sketch;
}

namespace {

std::uint64_t window_hash(const char* at) {
  std::uint64_t bytes;
  // Copied because the window may be unaligned; at must have 8 readable bytes. Bodies and keys
  // must share this hash, or a sketch would rule out bodies that do hold the key.
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes * 0x9E3779B97F4A7C15u;
}

// Sets the bit of each window of form in a sketch of 2^shift bits.
void add_windows(std::string_view form, unsigned shift, std::uint64_t* words) {
  if (form.size() < folded_notes::window_bytes) return;
  for (std::size_t i = 0; i + folded_notes::window_bytes <= form.size(); ++i) {
    // The top shift bits give an index below 2^shift. A shift of 0 would move by 64, which is
    // undefined, but forms_for_search gives at least 6.
    const std::uint64_t bit = window_hash(form.data() + i) >> (64 - shift);
    words[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

}  // namespace

std::vector<std::uint64_t> folded_notes::window_hashes(std::string_view key) {
  std::vector<std::uint64_t> hashes;
  if (key.size() < window_bytes) return hashes;
  // Any of its windows may rule a body out; of a long key, windows spread over it are enough.
  const std::size_t windows = key.size() - window_bytes + 1;
  // Rounding up keeps the count within the limit: a 71-byte key has 64 windows and step 1, a
  // 72-byte key has 65 windows and step 2, giving 33 hashes.
  const std::size_t step = (windows + key_window_limit - 1) / key_window_limit;
  for (std::size_t i = 0; i < windows; i += step) hashes.push_back(window_hash(key.data() + i));
  // Sorting brings equal hashes together, since unique drops only neighbouring repeats.
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
  return hashes;
}

bool folded_notes::windows_may_hold(std::size_t i, const std::vector<std::uint64_t>& key_windows) const {
  // Valid only after the sketches are built, that is, when forms_for_search returned sketched as
  // true.
  const std::uint64_t* words = window_words.data() + window_start[i];
  const unsigned shift = window_shift[i];
  for (const std::uint64_t hash : key_windows) {
    // The full hash is cut to this body's own sketch size, so one list of key hashes serves bodies
    // of different sizes. An empty list rules nothing out.
    const std::uint64_t bit = hash >> (64 - shift);
    if ((words[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return false;
  }
  return true;
}

share_file::search_forms share_file::forms_for_search() const {
  // The slot lives on the heap, so moving the share_file leaves the flags in place and the views
  // into forms.texts valid.
  folded_notes& f = folded_->forms;
  std::call_once(folded_->forms_once, [this, &f] {
    std::size_t raw = 0;
    for (const share_note& n : notes) raw += n.title.size() + n.body.size();
    f.texts.reserve(raw);  // forms are seldom longer than their texts
    // Offsets are collected first because appending may reallocate f.texts; views are made once it
    // is complete. Forms "ab" and "cde" give ends 2 and 5, so the title is bytes 0 to 2 and the
    // body 2 to 5.
    std::vector<std::size_t> ends;
    ends.reserve(notes.size() * 2);
    norm_buffer buffer;
    for (const share_note& n : notes) {
      f.texts += buffer.fold(n.title);
      ends.push_back(f.texts.size());
      f.texts += buffer.fold(n.body);
      ends.push_back(f.texts.size());
    }
    f.titles.reserve(notes.size());
    f.bodies.reserve(notes.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); i += 2) {
      f.titles.emplace_back(f.texts.data() + start, ends[i] - start);
      f.bodies.emplace_back(f.texts.data() + ends[i], ends[i + 1] - ends[i]);
      start = ends[i + 1];
    }
  });
  // fetch_add returns the earlier count, so 0 marks the first search. That search must leave the
  // sketches alone, as another thread may be building them meanwhile.
  if (folded_->searches.fetch_add(1) == 0) return {f, false};
  std::call_once(folded_->sketches_once, [&f] {
    f.sketches.reserve(f.bodies.size());
    f.window_start.reserve(f.bodies.size());
    f.window_shift.reserve(f.bodies.size());
    std::size_t words = 0;
    for (const std::string_view body : f.bodies) {
      f.sketches.push_back(folded_notes::sketch_of(body));
      // A 100-byte body has bit width 7 and gets shift 6, 64 bits in one word; a 1000-byte body
      // has width 10 and gets shift 9, 512 bits in 8 words.
      const auto shift = std::max<std::size_t>(7, std::bit_width(body.size())) - 1;
      f.window_start.push_back(words);
      f.window_shift.push_back(static_cast<std::uint8_t>(shift));
      words += (std::size_t{1} << shift) / 64;
    }
    f.window_words.assign(words, 0);
    for (std::size_t i = 0; i < f.bodies.size(); ++i)
      add_windows(f.bodies[i], f.window_shift[i], f.window_words.data() + f.window_start[i]);
  });
  return {f, true};
}

result<share_file> parse_share(std::string_view text) {
  std::string padded;
  // Reserving before the assignment leaves the padding as spare capacity. The copy is also needed
  // because the surrogate repair writes into the text.
  padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
  padded.assign(text);
  return parse_padded(padded);
}

result<std::shared_ptr<const share_file>> load_share(const std::filesystem::path& data_dir) {
  const std::filesystem::path path = data_dir / share_file_name;
  kept_share& k = kept();
  const std::lock_guard lock(k.mutex);
  struct stat st {};
  if (k.share && ::stat(path.c_str(), &st) == 0 && files::identity_of(st) == k.identity) return k.share;
  // Dropped before the new read, so a failed read or parse leaves nothing kept and the next call
  // tries again.
  k.share.reset();
  k.fd.close();
  std::string text;
  auto opened = files::read_regular_file_into(path, text, max_share_file_size, simdjson::SIMDJSON_PADDING);
  if (!opened) return make_error(not_sharing_text);
  auto parsed = parse_padded(text);
  if (!parsed) return make_error(parsed.error());
  // Identity and descriptor come from the file actually read, not from st, which may describe one
  // replaced since.
  k.identity = opened.value().identity;
  k.fd = std::move(opened.value().fd);
  k.share = std::make_shared<const share_file>(std::move(parsed).value());
  return k.share;
}

}  // namespace velora_crm_lib::mcp
