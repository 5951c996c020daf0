#include "lib/shell/context_menu.h"

#include <string>
#include <vector>

namespace velora_crm_lib {

namespace {

struct kept_action {
  WebKitContextMenuAction action;
  const char* name;
};

// Editing of text fields and of selected text; everything else (navigation, links, images, media, the
// inspector, input-method submenus) goes.
constexpr kept_action kept_actions[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, "cut"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, "copy"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "paste"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, "paste-as-plain-text"},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, "delete"},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "select-all"},
};

std::vector<WebKitContextMenuItem*> items_of(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> items;
  for (GList* at = webkit_context_menu_get_items(menu); at != nullptr; at = at->next)
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(at->data));
  return items;
}

std::string shown_items(WebKitContextMenu* menu) {
  std::string names;
  for (WebKitContextMenuItem* item : items_of(menu)) {
    if (webkit_context_menu_item_is_separator(item)) continue;
    const char* name = kept_menu_action_name(webkit_context_menu_item_get_stock_action(item));
    names += names.empty() ? "" : " ";
    names += name != nullptr ? name : "?";
  }
  return names;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer report) {
  trim_context_menu(menu);
  const bool empty = webkit_context_menu_get_n_items(menu) == 0;
  if (report != nullptr) g_message("context menu: %s", empty ? "none" : shown_items(menu).c_str());
  return empty ? TRUE : FALSE;
}

}  // namespace

const char* kept_menu_action_name(WebKitContextMenuAction action) {
  for (const auto& kept : kept_actions)
    if (kept.action == action) return kept.name;
  return nullptr;
}

void trim_context_menu(WebKitContextMenu* menu) {
  for (WebKitContextMenuItem* item : items_of(menu)) {
    if (!webkit_context_menu_item_is_separator(item) &&
        kept_menu_action_name(webkit_context_menu_item_get_stock_action(item)) == nullptr)
      webkit_context_menu_remove(menu, item);
  }
  // A separator stays only between two kept items.
  bool after_item = false;
  WebKitContextMenuItem* pending_separator = nullptr;
  for (WebKitContextMenuItem* item : items_of(menu)) {
    if (!webkit_context_menu_item_is_separator(item)) {
      after_item = true;
      pending_separator = nullptr;
    } else if (!after_item || pending_separator != nullptr) {
      webkit_context_menu_remove(menu, item);
    } else {
      pending_separator = item;
    }
  }
  if (pending_separator != nullptr) webkit_context_menu_remove(menu, pending_separator);
}

void connect_context_menu(WebKitWebView* view, bool report) {
  gpointer reporting = report ? view : nullptr;
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), reporting);
  if (report) {
    g_signal_connect(view, "context-menu-dismissed",
                     G_CALLBACK(+[](WebKitWebView*, gpointer) { g_message("context menu: dismissed"); }),
                     nullptr);
  }
}

}  // namespace velora_crm_lib
