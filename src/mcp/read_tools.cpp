#include "mcp/read_tools.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "common/unicode_text.h"
#include "mcp/norm.h"
#include "mcp/tool_table.h"

namespace velora_crm_lib::mcp {
namespace {

constexpr std::size_t list_limit = 300;
constexpr std::size_t search_limit = 30;
constexpr std::size_t suggestion_limit = 5;

// Dates are shown by their first ten characters: YYYY-MM-DD of an ISO time.
std::string_view day_part(std::string_view iso) { return unicode::first_code_points(iso, 10); }

bool contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  return ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

tool_reply list_notes(const share_file& share, const tool_arguments& arguments, std::int64_t) {
  const std::string& folder = arguments.text("folder");
  const std::string key = norm(folder);
  const std::string suffix = "/ " + key;
  std::size_t count = 0;
  std::string lines;
  norm_buffer buffer;
  for (const share_note& note : share.notes) {
    if (!key.empty()) {
      const std::string_view folder_form = buffer.fold(note.folder);
      const bool ends_with_key = folder_form.ends_with(suffix);
      if (folder_form != key && !ends_with_key) continue;
    }
    if (count < list_limit) {
      lines += '\n';
      lines += line_for(note);
    }
    ++count;
  }
  if (count == 0) return {key.empty() ? "No notes yet." : "No notes in folder \"" + folder + "\".", false};
  return {std::to_string(count) + " note(s):" + lines, false};
}

namespace {

// The body with its white-space runs collapsed to one space and trimmed, one character at a time, without
// building it: a snippet reads only as far as the text it shows.
class collapsed_reader {
 public:
  explicit collapsed_reader(std::string_view text) : text_(text) {}

  // The next character as bytes of the text (a run of white space reads as " "), or false at the end.
  bool next(std::string_view& character) {
    std::size_t pos = pos_;
    bool spaced = false;
    while (pos < text_.size()) {
      const std::size_t start = pos;
      const char32_t c = unicode::next_code_point(text_, pos);
      if (unicode::is_white_space(c)) {
        spaced = started_;
        continue;
      }
      if (spaced) {
        pos_ = start;
        character = " ";
        return true;
      }
      started_ = true;
      pos_ = pos;
      character = text_.substr(start, pos - start);
      return true;
    }
    pos_ = pos;
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool started_ = false;
};

// The part of the body around the hit at byte `hit` of its comparison form. Positions are counted in
// characters of the comparison form and used unchanged in the collapsed body: the two agree wherever folding
// keeps the number of characters.
std::string snippet(std::string_view body, std::string_view body_form, std::size_t hit,
                    std::string_view key) {
  const std::size_t p = unicode::code_point_count(body_form.substr(0, hit));
  std::size_t start = p >= 50 ? p - 50 : 0;
  std::size_t end = p + unicode::code_point_count(key) + 70;

  collapsed_reader reader(body);
  std::string text;
  std::size_t length = 0;  // characters of the collapsed body read so far
  std::string_view c;
  while (length < end && reader.next(c)) {
    if (length >= start) text += c;
    ++length;
  }
  const bool more = length == end && reader.next(c);  // the collapsed body goes on past end
  start = std::min(start, length);
  end = std::max(std::min(end, length), start);

  if (unicode::is_blank(text)) {
    text.clear();
    collapsed_reader from_start(body);
    for (int i = 0; i < 120 && from_start.next(c); ++i) text += c;
  }
  if (start > 0) text = "\u2026" + text;
  if (more) text += "\u2026";
  return text;
}

// What a search asks of each body's sketches before it looks at the body.
struct key_sketches {
  folded_notes::pair_sketch pairs;
  std::vector<std::uint64_t> windows;
};

// The first note from `from` on whose form holds key, or the number of notes. Bodies are passed over by their
// sketches (with `folded`, once the file has them), titles are all looked at.
std::size_t next_hit(const std::vector<std::string_view>& forms, std::size_t from, std::string_view key,
                     const folded_notes* folded, const key_sketches& sketch) {
  for (std::size_t i = from; i < forms.size(); ++i) {
    if (folded != nullptr) {
      bool all = true;
      for (std::size_t w = 0; w < folded_notes::sketch_words; ++w)
        all &= (folded->sketches[i][w] & sketch.pairs[w]) == sketch.pairs[w];
      if (!all || !folded->windows_may_hold(i, sketch.windows)) continue;
    }
    if (find_form(forms[i], key) != std::string_view::npos) return i;
  }
  return forms.size();
}

}  // namespace

tool_reply search_notes(const share_file& share, const tool_arguments& arguments, std::int64_t) {
  const std::string& query = arguments.text("query");
  const std::string key = norm(query);
  if (key.empty()) return {"query is required", true};
  const auto [folded, sketched] = share.forms_for_search();
  const folded_notes* sketches = sketched ? &folded : nullptr;
  key_sketches key_sketch{};
  if (sketched) key_sketch = {folded_notes::sketch_of(key), folded_notes::window_hashes(key)};
  const std::size_t count = share.notes.size();
  std::size_t in_body = next_hit(folded.bodies, 0, key, sketches, key_sketch);
  std::size_t in_title = next_hit(folded.titles, 0, key, nullptr, key_sketch);
  std::vector<std::string> hits;
  while (hits.size() < search_limit) {
    const std::size_t i = std::min(in_body, in_title);
    if (i == count) break;
    const share_note& note = share.notes[i];
    std::string hit = line_for(note);
    if (i == in_body) {
      const std::string_view form = folded.bodies[i];
      hit += "\n  " + snippet(note.body, form, find_form(form, key), key);
      in_body = next_hit(folded.bodies, i + 1, key, sketches, key_sketch);
    }
    if (i == in_title) in_title = next_hit(folded.titles, i + 1, key, nullptr, key_sketch);
    hits.push_back(std::move(hit));
  }
  if (hits.empty()) return {"No notes match \"" + query + "\".", false};
  std::string text = std::to_string(hits.size()) + " match(es):";
  for (const std::string& hit : hits) text += "\n" + hit;
  return {text, false};
}

tool_reply read_note(const share_file& share, const tool_arguments& arguments, std::int64_t) {
  const std::string& title = arguments.text("title");
  const std::string key = norm(title);
  if (key.empty()) return {"title is required", true};
  norm_buffer buffer;
  for (const share_note& note : share.notes) {
    if (buffer.fold(note.title) != key) continue;
    std::string text = "# " + std::string(note.title) + "\n";
    if (!note.folder.empty()) text += "Folder: " + std::string(note.folder) + " \u00b7 ";
    text += "Updated: " + std::string(day_part(note.updated)) + "\n\n" + std::string(note.body);
    return {text, false};
  }
  std::vector<std::string_view> suggestions;
  for (const share_note& note : share.notes) {
    if (suggestions.size() == suggestion_limit) break;
    const std::string_view form = buffer.fold(note.title);
    if (contains(form, key) || contains(key, form)) suggestions.push_back(note.title);
  }
  std::string text = "No note titled \"" + title + "\".";
  if (!suggestions.empty()) {
    text += " Did you mean: ";
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
      if (i > 0) text += ", ";
      text += suggestions[i];
    }
    text += "?";
  }
  return {text, true};
}

namespace {

std::optional<std::int64_t> signed_decimal(std::string_view part) {
  std::string_view digits = part;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // Ten bytes hold at most nine digits, far inside the signed range.
  return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// Day number of a renewal date: the first ten bytes split at "-", the first three parts signed integers y, m,
// d.
std::optional<std::int64_t> renewal_day(std::string_view date) {
  if (date.size() < 10) return std::nullopt;
  if (date.size() > 10 && (static_cast<unsigned char>(date[10]) & 0xC0) == 0x80) return std::nullopt;
  std::string_view rest = date.substr(0, 10);
  std::int64_t parts[3];
  for (std::int64_t& part : parts) {
    if (rest.data() == nullptr) return std::nullopt;  // fewer than three parts
    const std::size_t dash = rest.find('-');
    auto value = signed_decimal(rest.substr(0, dash));
    if (!value) return std::nullopt;
    part = *value;
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  }
  return days_from_civil(parts[0], parts[1], parts[2]);
}

}  // namespace

tool_reply upcoming_renewals(const share_file& share, const tool_arguments& arguments, std::int64_t today) {
  // Held within its schema's bounds when read.
  const std::int64_t limit = arguments.whole_number("days");

  struct entry {
    std::int64_t due;
    std::string line;
  };
  std::vector<entry> entries;
  for (const share_domain& domain : share.domains) {
    const struct {
      const char* label;
      std::string_view date;
      std::string_view provider;
    } kinds[] = {{"Domain", domain.domain_date, domain.registrar},
                 {"Hosting", domain.hosting_date, domain.hosting},
                 {"Mail", domain.mail_date, domain.mail}};
    for (const auto& kind : kinds) {
      const auto day = renewal_day(kind.date);
      if (!day) continue;
      const std::int64_t due = *day - today;
      if (due > limit) continue;
      const std::string when =
          due >= 0 ? "in " + std::to_string(due) + " day(s)" : std::to_string(-due) + " day(s) OVERDUE";
      std::string line = "- " + std::string(domain.name) + " \u2014 " + kind.label;
      if (!kind.provider.empty()) line += " \u00b7 " + std::string(kind.provider);
      line += " \u2014 " + std::string(kind.date) + " (" + when + ")";
      entries.push_back({due, std::move(line)});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const entry& a, const entry& b) { return a.due < b.due; });
  if (entries.empty()) return {"Nothing due in the next " + std::to_string(limit) + " day(s).", false};
  std::string text =
      std::to_string(entries.size()) + " renewal(s) within " + std::to_string(limit) + " day(s):";
  for (const entry& e : entries) text += "\n" + e.line;
  return {text, false};
}

std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string line_for(const share_note& note) {
  std::string line = "- " + std::string(note.title);
  if (!note.folder.empty()) line += " \u2014 " + std::string(note.folder);
  line += " (updated " + std::string(day_part(note.updated)) + ")";
  return line;
}

namespace {

// The row of that name when it is a read tool's, or null.
const tool_row* read_row(std::string_view name) {
  const tool_row* row = find_tool(name);
  return row != nullptr && std::holds_alternative<read_handler>(row->handler) ? row : nullptr;
}

}  // namespace

tool_reply read_tool_on(const share_file& share, std::string_view name, const nlohmann::json& arguments,
                        std::int64_t today_days) {
  const tool_row* row = read_row(name);
  if (row == nullptr) return unknown_tool(name);
  return std::get<read_handler>(row->handler)
      .answer(share, tool_arguments(row->arguments, arguments), today_days);
}

tool_reply read_tool(const std::filesystem::path& data_dir, std::string_view name,
                     const nlohmann::json& arguments, std::int64_t today_days) {
  // An unknown name reads nothing from the disk.
  if (read_row(name) == nullptr) return unknown_tool(name);
  auto share = load_share(data_dir);
  if (!share) return {share.error(), true};
  return read_tool_on(*share.value(), name, arguments, today_days);
}

}  // namespace velora_crm_lib::mcp
