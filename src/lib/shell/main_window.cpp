/*
 * Builds the GTK window around the web view from its configured settings and passes the window's
 * close and destroy signals to the handlers registered in the shell's builder. The view is created
 * first, so a failure there returns before a window exists. The shell's window and view pointers
 * are set before the page starts loading and go back to null when that window is destroyed, so a
 * null view means there is no page to talk to.
 */
#include "lib/shell/main_window.h"

#include <string>

#include "lib/shell/web_view.h"

namespace velora_crm_lib {

namespace {

// Every handler runs, even after an earlier one has set cancel_close; the value left after the
// last one decides. TRUE stops GTK's default handling, which would destroy the window.
gboolean on_delete_event(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto& shell = *static_cast<shell_application*>(data);
  window_event event{window_event::kind::close_requested};
  for (auto& handler : shell.builder.window_event_handlers) handler(shell, GTK_WINDOW(widget), event);
  return event.cancel_close ? TRUE : FALSE;
}

// The handlers run before the pointers are cleared, so they can still find the window and view
// through the shell. The comparison keeps the end of another window from clearing them.
void on_destroy(GtkWidget* widget, gpointer data) {
  auto& shell = *static_cast<shell_application*>(data);
  window_event event{window_event::kind::destroyed};
  for (auto& handler : shell.builder.window_event_handlers) handler(shell, GTK_WINDOW(widget), event);
  if (shell.main_window == GTK_WINDOW(widget)) {
    shell.main_window = nullptr;
    shell.main_view = nullptr;
  }
}

void set_background(GtkWidget* window, const config::rgba_color& c) {
  // Shown before the page paints and around it; the web view gets the same colour.
  const std::string css = window_background_css(c);
  g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  // The style context takes its own reference, so the provider outlives the local one released on
  // return.
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Expects tightly packed 8-bit RGBA rows: an icon 32 pixels wide has a stride of 128 bytes.
// Without pixels the window's icon is left unset.
void set_icon(GtkWindow* window, const window_icon& icon) {
  if (icon.rgba.empty()) return;
  // Borrowed: the pixels are constant data of the executable.
  g_autoptr(GdkPixbuf) pixbuf =
      gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                               icon.width * 4, nullptr, nullptr);
  gtk_window_set_icon(window, pixbuf);
}

}  // namespace

std::string window_background_css(const config::rgba_color& c) {
  // The toolkit's CSS reads a full stop whatever the desktop's locale; printf's %f would write "1,000" under
  // tr_TR and the colour would be dropped, so the window would flash the theme's own light background.
  char alpha[G_ASCII_DTOSTR_BUF_SIZE];
  // Scales the 0 to 255 channel to the 0 to 1 that CSS expects: 128 gives 0.502 and 255 gives
  // 1.000.
  g_ascii_formatd(alpha, sizeof alpha, "%.3f", c.alpha / 255.0);
  return "window { background-color: rgba(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + "," + alpha + "); }";
}

// The shell must outlive the window, because the signal handlers keep its address.
result<GtkWindow*> create_main_window(shell_application& shell) {
  const config::window_settings* settings = shell.ctx.config.window(main_window_label);
  if (settings == nullptr) return make_error("the configuration has no window main");

  auto view = create_app_web_view(shell, *settings);
  if (!view) return make_error(view.error());

  GtkWidget* widget = gtk_application_window_new(shell.app.get());
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_window_set_role(window, std::string(settings->label).c_str());
  gtk_window_set_title(window, std::string(settings->title).c_str());
  gtk_window_set_default_size(window, settings->width, settings->height);
  GdkGeometry hints{};
  hints.min_width = settings->min_width;
  hints.min_height = settings->min_height;
  // The mask makes GTK read only the two minimum fields of the hints.
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, settings->resizable);
  gtk_window_set_deletable(window, settings->closable);
  gtk_window_set_decorated(window, settings->decorations);
  gtk_window_set_accept_focus(window, settings->focusable);
  gtk_window_set_keep_above(window, settings->always_on_top);
  gtk_window_set_keep_below(window, settings->always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, settings->skip_taskbar);
  if (settings->all_workspaces) gtk_window_stick(window);
  if (settings->maximized) gtk_window_maximize(window);
  if (settings->fullscreen) gtk_window_fullscreen(window);
  set_background(widget, settings->background);
  set_icon(window, shell.ctx.default_window_icon);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view.value()));
  g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete_event), &shell);
  g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), &shell);
  shell.main_window = window;
  shell.main_view = view.value();

  load_app_page(view.value(), settings->page);
  // An invisible window still loads its page, and its focused setting then has no effect.
  if (settings->visible) {
    gtk_widget_show_all(widget);
    if (settings->focused) gtk_window_present(window);
  }
  return window;
}

}  // namespace velora_crm_lib
