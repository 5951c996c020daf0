#include "lib/shell/clipboard_image.h"

#include <gtk/gtk.h>

#include <memory>
#include <string_view>

namespace velora_crm_lib {

namespace {

// Types every web engine draws, taken as the owner offers them so the note keeps the picture's own bytes, as a
// file picked through the block menu does. Any other picture goes through the toolkit's loaders and becomes a PNG.
constexpr std::string_view kept_types[] = {"image/png", "image/jpeg", "image/gif", "image/webp"};

struct pending_read {
  clipboard_image_answer answer;
  std::string type;
};

std::string data_url(std::string_view type, const guchar* bytes, gsize length) {
  g_autofree gchar* base64 = g_base64_encode(bytes, length);
  std::string url = "data:";
  url += type;
  url += ";base64,";
  url += base64;
  return url;
}

void on_contents(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
  std::unique_ptr<pending_read> pending(static_cast<pending_read*>(data));
  gint length = 0;
  const guchar* bytes = selection != nullptr ? gtk_selection_data_get_data_with_length(selection, &length) : nullptr;
  if (bytes == nullptr || length <= 0) return pending->answer(std::nullopt);
  pending->answer(data_url(pending->type, bytes, static_cast<gsize>(length)));
}

void on_image(GtkClipboard*, GdkPixbuf* pixbuf, gpointer data) {
  std::unique_ptr<pending_read> pending(static_cast<pending_read*>(data));
  if (pixbuf == nullptr) return pending->answer(std::nullopt);
  g_autofree gchar* png = nullptr;
  gsize length = 0;
  g_autoptr(GError) error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(pixbuf, &png, &length, "png", &error, nullptr)) return pending->answer(std::nullopt);
  pending->answer(data_url("image/png", reinterpret_cast<const guchar*>(png), length));
}

void on_targets(GtkClipboard* clipboard, GdkAtom* targets, gint count, gpointer data) {
  std::unique_ptr<pending_read> pending(static_cast<pending_read*>(data));
  if (targets == nullptr || count <= 0) return pending->answer(std::nullopt);
  for (std::string_view wanted : kept_types) {
    for (gint i = 0; i < count; ++i) {
      g_autofree gchar* name = gdk_atom_name(targets[i]);
      if (name == nullptr || wanted != name) continue;
      pending->type = std::string(wanted);
      GdkAtom target = targets[i];
      gtk_clipboard_request_contents(clipboard, target, on_contents, pending.release());
      return;
    }
  }
  if (gtk_targets_include_image(targets, count, FALSE)) {
    gtk_clipboard_request_image(clipboard, on_image, pending.release());
    return;
  }
  pending->answer(std::nullopt);
}

}  // namespace

void read_clipboard_image(clipboard_image_answer answer) {
  // The toolkit calls each request's callback exactly once, with nothing when the owner does not answer.
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_request_targets(clipboard, on_targets, new pending_read{std::move(answer), {}});
}

}  // namespace velora_crm_lib
