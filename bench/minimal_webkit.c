/* The yardstick of the start-up benchmark: the least a WebKitGTK program needs to show the built front end,
 * loaded from file://. Automation is allowed so the benchmark can read the page's timings the same way it does
 * for velora-crm. With a data folder, the website data (local storage among it) lives there, as the shell keeps
 * its own in webdata/, so that what one start stores the next finds.
 * Usage: minimal_webkit /path/to/dist/index.html [DATA_DIR] */
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static WebKitWebView *view;

static gboolean on_terminate(gpointer data) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

static WebKitWebView *on_create_web_view(WebKitAutomationSession *session, gpointer data) { return view; }

static void on_automation_started(WebKitWebContext *context, WebKitAutomationSession *session, gpointer data) {
  WebKitApplicationInfo *info = webkit_application_info_new();
  webkit_application_info_set_name(info, "minimal");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), NULL);
}

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  gtk_init(NULL, NULL);
  WebKitWebContext *context;
  if (argc > 2) {
    gchar *cache = g_build_filename(argv[2], "cache", NULL);
    WebKitWebsiteDataManager *data = webkit_website_data_manager_new("base-data-directory", argv[2],
                                                                     "base-cache-directory", cache, NULL);
    context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    g_free(cache);
  } else {
    context = webkit_web_context_get_default();
  }
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), NULL);
  WebKitSettings *settings = webkit_settings_new();
  /* Module scripts from file:// need this. */
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                      "is-controlled-by-automation", TRUE, NULL));
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 780);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gchar *path = g_canonicalize_filename(argv[1], NULL);
  gchar *uri = g_filename_to_uri(path, NULL, NULL);
  webkit_web_view_load_uri(view, uri);
  g_free(uri);
  g_free(path);
  gtk_widget_show_all(window);
  g_unix_signal_add(SIGTERM, on_terminate, NULL);
  gtk_main();
  return 0;
}
