#include "mcp/write_tools.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "common/file_io.h"
#include "common/os_error.h"
#include "common/unicode_text.h"
#include "mcp/norm.h"
#include "mcp/share_file.h"
#include "mcp/tool_table.h"

namespace velora_crm_lib::mcp {
namespace {

// Every accepted form of a key that the app's inbox reader takes as a header line.
constexpr std::string_view header_keys[] = {
    "ekle",
    "klasor",
    "klas\u00f6r",
    "isaretle",
    "i\u015faretle",
    "yeniklasor",
    "yeni-klasor",
    "yeni_klasor",
    "yeni klasor",
    "yeniklas\u00f6r",
    "yeni-klas\u00f6r",
    "yeni_klas\u00f6r",
    "yeni klas\u00f6r",
};

constexpr std::string_view zero_width_space = "\u200b";
constexpr int max_name_attempts = 1000;

std::string_view strip_one_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Splits at line feeds, one carriage return before each removed.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(strip_one_cr(text.substr(start)));
      return lines;
    }
    lines.push_back(strip_one_cr(text.substr(start, lf - start)));
    start = lf + 1;
  }
}

std::string item_name(std::int64_t ms, long pid) {
  return "claude-" + std::to_string(ms) + "-" + std::to_string(pid) + ".md";
}

struct written_item {
  std::filesystem::path path;
  std::string stem;
};

// Writes the text under a temporary name and renames it to a name that no other item holds: two calls within
// one millisecond take the next free millisecond rather than replace a waiting item.
result<written_item> write_item(const std::filesystem::path& inbox, const std::string& text,
                                const system_seam& system) {
  const std::int64_t now = std::max<std::int64_t>(system.unix_ms(), 0);
  const long pid = system.process_id();
  std::int64_t ms = now;
  for (int i = 0; i < max_name_attempts && files::exists(inbox / item_name(ms, pid)); ++i) ++ms;
  const std::filesystem::path temporary = inbox / (item_name(ms, pid) + ".tmp");
  if (auto written = system.write_file(temporary, text); !written) return make_error(written.error());
  for (int i = 0; i < max_name_attempts; ++i, ++ms) {
    const std::string name = item_name(ms, pid);
    const int err = system.rename_no_replace(temporary, inbox / name);
    if (err == 0) return written_item{inbox / name, name.substr(0, name.size() - 3)};
    if (err != EEXIST) return make_error(os_error_text(err));
  }
  return make_error(os_error_text(EEXIST));
}

bool has_failure_marker(const std::filesystem::path& failures, const std::string& stem) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(failures.c_str()), ::closedir);
  if (!dir) return false;
  const std::string prefix = stem + ".";
  while (const dirent* entry = ::readdir(dir.get())) {
    if (unicode::lossy_utf8(entry->d_name).starts_with(prefix)) return true;
  }
  return false;
}

std::string failure_text(const std::filesystem::path& data_dir, const std::string& title) {
  std::string text = "Nothing changed: at least one item didn't exactly match a task in \"" + title +
                     "\", or the note doesn't exist or is locked.";
  const auto tasks = open_tasks(data_dir, title);
  if (!tasks.empty()) {
    text += " Open tasks in that note: ";
    for (std::size_t i = 0; i < tasks.size(); ++i) text += (i > 0 ? "; " : "") + tasks[i];
    text += ".";
  }
  return text;
}

// White space as the app's scripts see it (\s and trim): Unicode's, less U+0085, plus U+FEFF.
bool script_space(char32_t c) { return c == 0xFEFF || (c != 0x85 && unicode::is_white_space(c)); }

std::string_view script_trim(std::string_view text) {
  const auto space_at = [&](std::size_t pos, std::size_t& after) {
    after = pos;
    return script_space(unicode::next_code_point(text, after));
  };
  std::size_t after = 0;
  while (!text.empty() && space_at(0, after)) text.remove_prefix(after);
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    if (!space_at(start, after)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

// The characters of text, for the steps below that work from the end.
std::u32string code_points(std::string_view text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) out += unicode::next_code_point(text, pos);
  return out;
}

std::string utf8_of(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) unicode::append_utf8(out, c);
  return out;
}

// The app keeps at most 200 UTF-16 units of a title, never half of a surrogate pair.
constexpr std::size_t max_stored_title_units = 200;

std::u32string cut_title(std::u32string title) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < title.size(); ++i) {
    units += title[i] >= 0x10000 ? 2 : 1;
    if (units > max_stored_title_units) {
      title.resize(i);
      break;
    }
  }
  return title;
}

// The app reads an item through a decoder that turns every NUL into U+FFFD.
std::string as_read_by_the_app(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\0')
      out += "\uFFFD";
    else
      out += c;
  }
  return out;
}

// A stored title as the app keeps it: cut to its length, or named after the item's file when the app's
// reader left the note without one.
std::string title_or_stem(std::u32string text, const std::string& stem) {
  if (text.empty()) {
    std::string name;  // the file's stem with its runs of "-" and "_" as spaces
    for (char c : stem) {
      if (c != '-' && c != '_')
        name += c;
      else if (!name.ends_with(' '))
        name += ' ';
    }
    return std::string(unicode::trim(name));
  }
  return utf8_of(cut_title(std::move(text)));
}

// The row of that name when it is a write tool's, or null.
const tool_row* write_row(std::string_view name) {
  const tool_row* row = find_tool(name);
  return row != nullptr && std::holds_alternative<write_handler>(row->handler) ? row : nullptr;
}

// The title check every write tool shares, then the tool's own text.
result<std::string> compose_for(const write_handler& handler, const std::string& title,
                                const tool_arguments& arguments) {
  // A title of byte-order marks alone is blank to the app's reader too.
  if (unicode::is_blank(title, unicode::bom::with_bom)) return make_error("title is required");
  return handler.compose(title, arguments);
}

}  // namespace

// The app's inbox reader trims the header value or the "# " line. A title line loses a closing run of "#"
// that follows white space, and is no title line at all when it holds a line or paragraph separator.
std::string title_of_heading(const std::string& title, const std::string& stem) {
  std::u32string text = code_points(script_trim(as_read_by_the_app(title)));
  if (text.find_first_of(U"\u2028\u2029") != std::u32string::npos) text.clear();
  std::size_t end = text.size();
  while (end > 0 && script_space(text[end - 1])) --end;
  std::size_t hashes = end;
  while (hashes > 0 && text[hashes - 1] == '#') --hashes;
  std::size_t space = hashes;
  while (space > 0 && script_space(text[space - 1])) --space;
  // The "# " before the title counts as white space before a title made of "#" alone.
  if (hashes < end && (space < hashes || hashes == 0)) text.resize(space);
  return title_or_stem(code_points(script_trim(utf8_of(text))), stem);
}

std::string title_of_header(const std::string& title, const std::string& stem) {
  return title_or_stem(code_points(script_trim(as_read_by_the_app(title))), stem);
}

// The app looks the note up by this title and names no new note after it.
std::string title_of_task_header(const std::string& title, const std::string&) {
  return std::string(script_trim(as_read_by_the_app(title)));
}

std::string one_line(std::string_view text) {
  std::string flat(text);
  for (char& c : flat) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return std::string(unicode::trim(flat));
}

std::string guard_header(std::string_view content) {
  for (std::string_view line : lines_of(content)) {
    if (unicode::is_blank(line, unicode::bom::with_bom)) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::string(content);
    const std::string_view before = unicode::trim_start(line, unicode::bom::with_bom);
    const std::string key =
        unicode::to_lower(unicode::trim(before.substr(0, before.find(':')), unicode::bom::with_bom));
    for (std::string_view header : header_keys) {
      if (key == header) {
        return std::string(zero_width_space) +
               std::string(unicode::trim_start(content, unicode::bom::with_bom));
      }
    }
    return std::string(content);
  }
  return std::string(content);
}

result<std::string> compose_create_note(const std::string& title, const tool_arguments& arguments) {
  std::string header;
  if (const std::string folder = one_line(arguments.text("folder")); !folder.empty()) {
    header = "klasor: " + folder + "\n";
    if (arguments.flag("create_folder")) header += "yeni-klasor: evet\n";
  }
  return header + "\n# " + title + "\n\n" + arguments.text("content") + "\n";
}

result<std::string> compose_append_to_note(const std::string& title, const tool_arguments& arguments) {
  const std::string& content = arguments.text("content");
  if (unicode::is_blank(content)) return make_error("content is required");
  return "ekle: " + title + "\n\n" + guard_header(content) + "\n";
}

result<std::string> compose_check_tasks(const std::string& title, const tool_arguments& arguments) {
  std::string lines;
  for (const std::string& item : arguments.texts("items")) {
    const std::string name = one_line(item);
    if (!name.empty()) lines += "- " + name + "\n";
  }
  if (lines.empty()) return make_error("items must list at least one task");
  return "isaretle: " + title + "\n" + lines;
}

result<std::string> compose(std::string_view tool, const nlohmann::json& arguments) {
  const tool_row* row = write_row(tool);
  if (row == nullptr) return make_error(unknown_tool(tool).text);
  const tool_arguments read(row->arguments, arguments);
  return compose_for(std::get<write_handler>(row->handler), one_line(read.text("title")), read);
}

std::vector<std::string> open_tasks(const std::filesystem::path& data_dir, std::string_view title) {
  std::vector<std::string> tasks;
  auto share = load_share(data_dir);
  if (!share) return tasks;
  const std::string key = norm(title);
  for (const share_note& note : share.value()->notes) {
    if (norm(note.title) != key) continue;
    for (std::string_view line : lines_of(note.body)) {
      const std::string_view rest = unicode::trim_start(line);
      if (rest.starts_with("- [ ] ")) tasks.emplace_back(unicode::trim(rest.substr(6)));
    }
    break;
  }
  return tasks;
}

tool_reply write_tool(const std::filesystem::path& data_dir, std::string_view name,
                      const nlohmann::json& arguments, std::uint64_t wait_ms, const system_seam& system) {
  // An unknown name looks at nothing on the disk.
  const tool_row* row = write_row(name);
  if (row == nullptr) return unknown_tool(name);
  const write_handler& handler = std::get<write_handler>(row->handler);
  const std::filesystem::path inbox = data_dir / inbox_folder_name;
  const bool sharing = files::exists(data_dir / share_file_name) || files::exists(data_dir / index_file_name);
  // The app takes its inbox only from a folder itself, never through a link to one elsewhere.
  if (!sharing || !files::is_real_directory(inbox)) return {not_sharing_text, true};

  const tool_arguments read(row->arguments, arguments);
  const std::string title_line = one_line(read.text("title"));
  auto text = compose_for(handler, title_line, read);
  if (!text) return {text.error(), true};
  auto item = write_item(inbox, text.value(), system);
  if (!item) return {"Couldn't write to Velora's inbox: " + item.error(), true};
  const std::string title = handler.stored_title(title_line, item.value().stem);

  const auto deadline = saturating_deadline(system.monotonic_now(), wait_ms);
  while (files::exists(item.value().path)) {
    if (system.monotonic_now() >= deadline) {
      return {
          "Queued: Velora doesn't seem to be running, so this is waiting in its inbox and will be applied as "
          "soon "
          "as Velora is open.",
          false};
    }
    system.sleep(inbox_poll_interval);
  }
  if (has_failure_marker(inbox / failure_folder_name, item.value().stem)) {
    return {failure_text(data_dir, title), true};
  }
  return {fill(handler.done_text, title), false};
}

}  // namespace velora_crm_lib::mcp
