// The tool catalogue exactly as clients see it in tools/list.
#include "mcp/server.h"

namespace velora_crm_lib::mcp {
namespace {

using nlohmann::json;

json text_property() { return {{"type", "string"}}; }

json tool(const char* name, const char* description, json properties, json required = nullptr) {
  json schema = {{"type", "object"}, {"properties", std::move(properties)}};
  if (!required.is_null()) schema["required"] = std::move(required);
  return {{"name", name}, {"description", description}, {"inputSchema", std::move(schema)}};
}

}  // namespace

json tools() {
  return json::array({
      tool("list_notes",
           "List the user's Velora notes: title, folder and last update. Optionally only one folder.",
           {{"folder", {{"type", "string"}, {"description", "Folder name or 'Parent / Child' path"}}}}),
      tool("search_notes", "Search note titles and contents. Returns matching titles with a short snippet.",
           {{"query", text_property()}}, json::array({"query"})),
      tool("read_note", "Read one note's full content as Markdown, by title (case-insensitive).",
           {{"title", text_property()}}, json::array({"title"})),
      tool("create_note",
           "Create a new note in Velora. Content is Markdown; '- [ ] item' lines become clickable task "
           "checkboxes.",
           {{"title", text_property()},
            {"content", text_property()},
            {"folder",
             {{"type", "string"},
              {"description",
               "Folder name or 'Parent / Child' path. An unknown folder sends the note to 'Claude' unless "
               "create_folder is true."}}},
            {"create_folder",
             {{"type", "boolean"}, {"description", "Create the folder if it doesn't exist"}}}},
           json::array({"title", "content"})),
      tool("append_to_note",
           "Append Markdown to the end of an existing note, by title. If there is no such note, a new note "
           "with that "
           "title is created.",
           {{"title", text_property()}, {"content", text_property()}}, json::array({"title", "content"})),
      tool("check_tasks",
           "Tick task checkboxes in a note. Each item must match a task's text exactly (case-insensitive). "
           "All or "
           "nothing: if any item doesn't match, nothing changes.",
           {{"title", text_property()},
            {"items", {{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", 1}}}},
           json::array({"title", "items"})),
      tool("upcoming_renewals",
           "Domain, hosting and mail renewals due within the given number of days (default 30), soonest "
           "first. "
           "Overdue ones are included.",
           {{"days", {{"type", "integer"}, {"minimum", 1}, {"maximum", 3650}}}}),
  });
}

}  // namespace velora_crm_lib::mcp
