/*
 * Cuts the web view's context menu down to the text editing actions and labels them in the page's
 * language. For each menu the signal handler trims first, then relabels what is left, and
 * suppresses the menu if nothing remains. One constant table decides which actions stay, how
 * reports name them and where their label comes from.
 */
#include "lib/shell/context_menu.h"

#include <string>
#include <vector>

#include "lib/shell/shell_language.h"

namespace velora_crm_lib {

namespace {

// The label is a pointer to a member of shell_texts, not a text, so the table stays constant while
// the language is chosen at each menu. The name serves the reports.
struct kept_action {
  WebKitContextMenuAction action;
  const char* name;
  std::string shell_texts::*label;
};

// Editing of text fields and of selected text; everything else (navigation, links, images, media, the
// inspector, input-method submenus) goes.
constexpr kept_action kept_actions[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, "cut", &shell_texts::cut},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, "copy", &shell_texts::copy},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "paste", &shell_texts::paste},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, "paste-as-plain-text", &shell_texts::paste_as_plain_text},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, "delete", &shell_texts::delete_text},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "select-all", &shell_texts::select_all},
};

// Items that are not stock actions report a custom action, which the table lacks, so they get null
// and are removed.
const kept_action* kept(WebKitContextMenuAction action) {
  for (const auto& k : kept_actions)
    if (k.action == action) return &k;
  return nullptr;
}

// Copies the item pointers out first, because callers remove and insert items while they loop,
// which would upset a walk over the menu's own list. A removed item must not be used afterwards.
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

// The labels the items show, "Cut|Copy|Paste"; the 4.1 API gives an item's label only through its GtkAction.
std::string shown_labels(WebKitContextMenu* menu) {
  std::string labels;
  for (WebKitContextMenuItem* item : items_of(menu)) {
    if (webkit_context_menu_item_is_separator(item)) continue;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkAction* action = webkit_context_menu_item_get_action(item);
    const char* label = action != nullptr ? gtk_action_get_label(action) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    labels += labels.empty() ? "" : "|";
    labels += label != nullptr ? label : "";
  }
  return labels;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer report) {
  // Trimming comes first, so that only kept items are relabelled and the count below tells whether
  // anything useful is left.
  trim_context_menu(menu);
  label_context_menu(menu, current_shell_texts());
  const bool empty = webkit_context_menu_get_n_items(menu) == 0;
  if (report != nullptr) {
    g_message("context menu: %s", empty ? "none" : shown_items(menu).c_str());
    if (!empty) g_message("context menu labels: %s", shown_labels(menu).c_str());
  }
  // TRUE tells WebKit the signal is handled, so no empty menu pops up; FALSE lets it show the
  // changed one.
  return empty ? TRUE : FALSE;
}

}  // namespace

const char* kept_menu_action_name(WebKitContextMenuAction action) {
  const kept_action* found = kept(action);
  return found != nullptr ? found->name : nullptr;
}

// Works in two passes. Back, separator, Cut, separator, separator, Copy, separator first loses
// Back; the second pass drops the leading separator and the second of the pair, and the last line
// drops the trailing one. Cut, separator, Copy remain.
void trim_context_menu(WebKitContextMenu* menu) {
  for (WebKitContextMenuItem* item : items_of(menu)) {
    if (!webkit_context_menu_item_is_separator(item) &&
        kept_menu_action_name(webkit_context_menu_item_get_stock_action(item)) == nullptr)
      webkit_context_menu_remove(menu, item);
  }
  // A separator stays only between two kept items.
  bool after_item = false;
  // The latest separator kept so far with no item after it yet.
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

void label_context_menu(WebKitContextMenu* menu, const shell_texts& texts) {
  // The web process labels its items in the desktop's language; each kept item is put back with the page's.
  guint position = 0;
  for (WebKitContextMenuItem* item : items_of(menu)) {
    const kept_action* found =
        webkit_context_menu_item_is_separator(item) ? nullptr : kept(webkit_context_menu_item_get_stock_action(item));
    if (found != nullptr) {
      // Removing and inserting at the same index leaves the later items where they were, so
      // position stays right. Separators count towards it too. The new item keeps the stock action
      // and changes only its label.
      webkit_context_menu_remove(menu, item);
      webkit_context_menu_insert(
          menu, webkit_context_menu_item_new_from_stock_action_with_label(found->action, (texts.*found->label).c_str()),
          static_cast<gint>(position));
    }
    ++position;
  }
}

void connect_context_menu(WebKitWebView* view, bool report) {
  // Serves only as a yes or no for the handler, which tests it against null and never reads
  // through it.
  gpointer reporting = report ? view : nullptr;
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), reporting);
  if (report) {
    g_signal_connect(view, "context-menu-dismissed",
                     G_CALLBACK(+[](WebKitWebView*, gpointer) { g_message("context menu: dismissed"); }),
                     nullptr);
  }
}

}  // namespace velora_crm_lib
