// The engine's context menu as window main shows it: menus of the stock actions the engine offers on a page,
// a text field, a selection and a link, and what is left of each.

#include "lib/shell/context_menu.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

using velora_crm_lib::kept_menu_action_name;
using velora_crm_lib::trim_context_menu;

namespace {

constexpr WebKitContextMenuAction separator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// A menu of these stock actions; NO_ACTION stands for a separator.
WebKitContextMenu* menu_of(const std::vector<WebKitContextMenuAction>& actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (WebKitContextMenuAction action : actions) {
    // A new item is a floating reference that the menu takes over on append, so there is nothing
    // to release here.
    webkit_context_menu_append(menu, action == separator
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  // The caller owns the menu and must release it, by g_autoptr or g_object_unref.
  return menu;
}

// The menu's items in order: the kept names, "|" for a separator, "?" for anything else.
std::string items_of(WebKitContextMenu* menu) {
  std::string out;
  for (GList* at = webkit_context_menu_get_items(menu); at != nullptr; at = at->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
    const char* name = kept_menu_action_name(webkit_context_menu_item_get_stock_action(item));
    out += out.empty() ? "" : " ";
    // The separator test comes first, so the name looked up for a separator does not matter. A "?"
    // in the result means that an item without a kept name survived the trimming.
    out += webkit_context_menu_item_is_separator(item) ? "|" : name != nullptr ? name : "?";
  }
  return out;
}

// One menu before and after trimming; shown is written in the notation of items_of, and is empty
// when nothing is left.
struct menu_case {
  const char* what;
  std::vector<WebKitContextMenuAction> offered;
  const char* shown;
};

// Dropping items can strand separators, so the trimming must also leave none first, last or beside
// another. In the row with separators at the ends, dropping Reload brings two together; one stays
// between the neighbours and the outer two go, which gives "copy | paste".
TEST(ContextMenu, KeepsOnlyTheEditingItems) {
  const menu_case cases[] = {
      {"the page itself",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       ""},
      {"a text field",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, WEBKIT_CONTEXT_MENU_ACTION_DELETE, separator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, separator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
        WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, WEBKIT_CONTEXT_MENU_ACTION_UNICODE, separator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       "cut copy paste paste-as-plain-text delete | select-all"},
      {"selected text",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, separator, WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       "copy"},
      {"a link and an image",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
        separator, WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW},
       ""},
      {"separators at the ends and in a row",
       {separator, WEBKIT_CONTEXT_MENU_ACTION_COPY, separator, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, separator},
       "copy | paste"},
      {"an empty menu", {}, ""},
  };
  for (const auto& c : cases) {
    g_autoptr(WebKitContextMenu) menu = menu_of(c.offered);
    trim_context_menu(menu);
    EXPECT_EQ(items_of(menu), c.shown) << c.what;
  }
}

}  // namespace

namespace {

// Each item's label as the menu will show it, "|" for a separator.
std::string labels_of(WebKitContextMenu* menu) {
  std::string out;
  for (GList* at = webkit_context_menu_get_items(menu); at != nullptr; at = at->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
    out += out.empty() ? "" : ",";
    // A separator is done with here, so a label is read only from real items. This matters because
    // appending a null C string to a std::string is undefined.
    if (webkit_context_menu_item_is_separator(item)) {
      out += "|";
      continue;
    }
    // GTK 3 marks its GtkAction calls as deprecated, but the label is read through one. The macros
    // silence the warning for this statement alone.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    out += gtk_action_get_label(webkit_context_menu_item_get_action(item));
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  return out;
}

// The same menu is labelled twice, which shows that a later call replaces the labels of an earlier
// one. The items are compared as well as the labels, since a relabelled item must still carry its
// stock action.
TEST(ContextMenu, EditingItemsSpeakThePagesLanguage) {
  velora_crm_lib::shell_texts english;
  english.ok = "OK";
  english.cut = "Cut";
  english.copy = "Copy";
  english.paste = "Paste";
  english.paste_as_plain_text = "Paste as plain text";
  english.delete_text = "Delete";
  english.select_all = "Select all";
  // Holds kept actions only, so it needs no trimming before it is labelled.
  WebKitContextMenu* menu =
      menu_of({WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
               WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, WEBKIT_CONTEXT_MENU_ACTION_DELETE, separator,
               WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL});
  velora_crm_lib::label_context_menu(menu, english);
  // The same actions in the same places, each with the page's label.
  EXPECT_EQ(items_of(menu), "cut copy paste paste-as-plain-text delete | select-all");
  EXPECT_EQ(labels_of(menu), "Cut,Copy,Paste,Paste as plain text,Delete,|,Select all");
  // Texts left at their defaults give the Turkish labels, here over the English ones set before.
  velora_crm_lib::label_context_menu(menu, velora_crm_lib::shell_texts{});
  EXPECT_EQ(labels_of(menu), "Kes,Kopyala,Yapıştır,Düz metin olarak yapıştır,Sil,|,Tümünü seç");
  g_object_unref(menu);
}

// The desktop's locale is kept when its language is the page's, so region and modifier survive:
// tr_TR@euro stays for tr. Otherwise English falls back to C and Turkish to tr_TR.UTF-8. The
// language has to match as a whole, not as a prefix: trx_XX.UTF-8 begins with tr and is still
// replaced.
TEST(ShellLanguage, ToolkitLocaleFollowsThePagesLanguage) {
  struct locale_case {
    const char* lang;
    const char* desktop;
    const char* taken;
  };
  const locale_case cases[] = {
      {"en", "tr_TR.UTF-8", "C"},
      {"en", "en_GB.UTF-8", "en_GB.UTF-8"},
      {"en", "en", "en"},
      {"en", "C", "C"},
      {"tr", "tr_TR.UTF-8", "tr_TR.UTF-8"},
      {"tr", "tr_TR@euro", "tr_TR@euro"},
      {"tr", "en_US.UTF-8", "tr_TR.UTF-8"},
      {"tr", "C.UTF-8", "tr_TR.UTF-8"},
      {"tr", "trx_XX.UTF-8", "tr_TR.UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " on " + c.desktop);
    EXPECT_EQ(velora_crm_lib::locale_for_language(c.lang, c.desktop), c.taken);
  }
  // A language outside the two in the table is refused with false, even with empty texts and a
  // null last argument.
  EXPECT_FALSE(velora_crm_lib::set_shell_language("de", {}, nullptr));
}

}  // namespace
