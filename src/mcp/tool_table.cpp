/*
 * Defines the tools the server offers and the lookup and reply helpers that go with them. A row
 * joins the name and description shown to the assistant, the declared arguments and a handler,
 * whose variant type tells whether the tool reads the share file or writes an inbox item. The
 * argument lists are in the form that input_schema and tool_arguments take, so a change to a row
 * alters both the published schema and the reading of calls.
 */
#include "mcp/tool_table.h"

#include "mcp/read_tools.h"
#include "mcp/write_tools.h"

namespace velora_crm_lib::mcp {

const std::vector<tool_row>& tool_table() {
  using enum argument_kind;
  // Built once on first use and constant from then on, so row pointers and the views of names stay
  // valid while the program runs. Designated initialisers must follow the order of the struct's
  // fields. Bounds act on the value read: for days, 0 reads as 1, 5000 as 3650 and an absent value
  // as 30.
  static const std::vector<tool_row> table = {
      {.name = "list_notes",
       .description =
           "List the user's Velora notes: title, folder and last update. Optionally only one folder.",
       .arguments = {{.name = "folder", .kind = text, .description = "Folder name or 'Parent / Child' path"}},
       .handler = read_handler{list_notes}},
      {.name = "search_notes",
       .description = "Search note titles and contents. Returns matching titles with a short snippet.",
       .arguments = {{.name = "query", .kind = text, .required = true}},
       .handler = read_handler{search_notes}},
      {.name = "read_note",
       .description = "Read one note's full content as Markdown, by title (case-insensitive).",
       .arguments = {{.name = "title", .kind = text, .required = true}},
       .handler = read_handler{read_note}},
      {.name = "create_note",
       .description = "Create a new note in Velora. Content is Markdown; '- [ ] item' lines become clickable "
                      "task checkboxes.",
       .arguments = {{.name = "title", .kind = text, .required = true},
                     {.name = "content", .kind = text, .required = true},
                     {.name = "folder",
                      .kind = text,
                      .description = "Folder name or 'Parent / Child' path. An unknown folder sends the note "
                                     "to 'Claude' unless create_folder is true."},
                     {.name = "create_folder",
                      .kind = flag,
                      .description = "Create the folder if it doesn't exist"}},
       .handler = write_handler{compose_create_note, title_of_heading, "Created the note \"{}\" in Velora."}},
      {.name = "append_to_note",
       .description = "Append Markdown to the end of an existing note, by title. If there is no such note, a "
                      "new note with that title is created.",
       .arguments = {{.name = "title", .kind = text, .required = true},
                     {.name = "content", .kind = text, .required = true}},
       .handler =
           write_handler{compose_append_to_note, title_of_header,
                         "Added to \"{}\" in Velora (a new note was created if none had that title)."}},
      {.name = "check_tasks",
       .description = "Tick task checkboxes in a note. Each item must match a task's text exactly "
                      "(case-insensitive). All or nothing: if any item doesn't match, nothing changes.",
       .arguments = {{.name = "title", .kind = text, .required = true},
                     {.name = "items", .kind = text_list, .required = true, .min_items = 1}},
       .handler = write_handler{compose_check_tasks, title_of_task_header, "Ticked the task(s) in \"{}\"."}},
      {.name = "upcoming_renewals",
       .description = "Domain, hosting and mail renewals due within the given number of days (default 30), "
                      "soonest first. Overdue ones are included.",
       .arguments = {{.name = "days", .kind = whole_number, .minimum = 1, .maximum = 3650, .fallback = 30}},
       .handler = read_handler{upcoming_renewals}},
  };
  return table;
}

const tool_row* find_tool(std::string_view name) {
  for (const tool_row& row : tool_table()) {
    // The comparison is case-sensitive, so "List_Notes" finds nothing. The pointer refers to the
    // static table and must not be freed.
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The true sets is_error, so the call is reported as failed.
tool_reply unknown_tool(std::string_view name) { return {"Unknown tool: " + std::string(name), true}; }

std::string fill(std::string_view text, std::string_view value) {
  // Only the first "{}" is replaced and the inserted value is not searched again, so a note title
  // that itself contains "{}" comes through unchanged. With the value Shop, Ticked the task(s) in
  // "{}". becomes Ticked the task(s) in "Shop".
  const std::size_t at = text.find("{}");
  // Text without a placeholder is returned as it is and the value is dropped.
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at)) + std::string(value) + std::string(text.substr(at + 2));
}

}  // namespace velora_crm_lib::mcp
