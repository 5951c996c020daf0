#include "lib/shell/web_view.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/app_paths.h"
#include "common/file_io.h"
#include "lib/assets/page_server.h"
#include "lib/bridge/fetched_replies.h"
#include "lib/commands/command_table.h"
#include "lib/shell/context_menu.h"
#include "lib/shell/navigation_rules.h"
#include "lib/shell/page_dialogs.h"
#include "lib/shell/page_print.h"

namespace velora_crm_lib {

namespace {

// Runs in a world of its own, so page scripts can neither see nor post to its message handler.
constexpr const char* shell_world = "velora-shell";
constexpr const char* open_url_handler = "veloraOpenUrl";

// A user's click on a link that would open a new window (target "_blank", or Control or Shift held) goes to
// the system handler when its scheme allows it. Meta and Alt stand for the Command and Option keys. A click
// that a script made (a.click(), a dispatched event) is no user's and opens nothing. The schemes are filled
// in from external_schemes.
constexpr std::string_view link_click_script = R"JS((() => {
  const external = new Set(EXTERNAL_SCHEMES);
  window.addEventListener('click', (event) => {
    if (!event.isTrusted) return;
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node && node.nodeName === 'A');
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let scheme;
    try { scheme = new URL(link.href).protocol; } catch { return; }
    if (!external.has(scheme)) return;
    event.preventDefault();
    window.webkit.messageHandlers.veloraOpenUrl.postMessage(link.href);
  }, false);
})();)JS";

// The link script with the schemes as the URL parser reports them ("https:").
std::string link_click_source() {
  nlohmann::json protocols = nlohmann::json::array();
  for (std::string_view scheme : external_schemes) protocols.push_back(std::string(scheme) + ":");
  std::string source(link_click_script);
  const std::string_view placeholder = "EXTERNAL_SCHEMES";
  source.replace(source.find(placeholder), placeholder.size(), protocols.dump());
  return source;
}

void finish_with_bytes(WebKitURISchemeRequest* request, GBytes* bytes, const char* content_type,
                       SoupMessageHeaders* headers) {
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, content_type);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
}

void finish_not_found(WebKitURISchemeRequest* request, const char* uri) {
  g_autoptr(GError) error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri);
  webkit_uri_scheme_request_finish_error(request, error);
}

// A large answer of the bridge, fetched once by window main's page; any other view, or a second fetch, finds
// nothing.
void serve_fetched_reply(WebKitURISchemeRequest* request, const shell_application& shell, const char* uri,
                         std::string_view path) {
  GBytes* kept = webkit_uri_scheme_request_get_web_view(request) == shell.main_view
                     ? bridge::large_replies().take(path)
                     : nullptr;
  if (kept == nullptr) return finish_not_found(request, uri);
  g_autoptr(GBytes) bytes = kept;
  constexpr const char* json_type = "application/json; charset=utf-8";
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", json_type);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  finish_with_bytes(request, bytes, json_type, headers);
}

void serve_app_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& shell = *static_cast<const shell_application*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  const std::string_view path = raw_path != nullptr ? raw_path : "";
  if (is_app_address(uri) && path.substr(0, bridge::fetched_reply_folder.size()) == bridge::fetched_reply_folder)
    return serve_fetched_reply(request, shell, uri, path);
  std::optional<assets::served_file> file;
  if (is_app_address(uri))
    file = assets::serve(shell.ctx.assets, path);
  if (!file) return finish_not_found(request, uri);
  auto* body = new std::vector<unsigned char>(std::move(file->body));
  // The type also as a header, so the page's fetch() sees it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", file->content_type.c_str());
  soup_message_headers_replace(headers, "Content-Security-Policy", shell.page_policy.c_str());
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      body->data(), body->size(),
      [](gpointer owned) { delete static_cast<std::vector<unsigned char>*>(owned); }, body);
  finish_with_bytes(request, bytes, file->content_type.c_str(), headers);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    // The app has no frames: a document for any frame but the top one never loads, nor does anything the
    // view would only offer as a download.
    if (webkit_response_policy_decision_is_main_frame_main_resource(response) &&
        webkit_response_policy_decision_is_mime_type_supported(response) &&
        judge_navigation(uri, false) == navigation_verdict::load)
      return FALSE;
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response))
      g_message("refused a frame: %s", uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool by_user = webkit_navigation_action_is_user_gesture(action);
  const navigation_verdict verdict = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                         ? judge_new_window(uri, by_user)
                                         : judge_navigation(uri, by_user);
  if (verdict == navigation_verdict::load) return FALSE;
  if (verdict == navigation_verdict::drop) g_message("refused a navigation: %s", uri);
  if (verdict == navigation_verdict::open_externally) open_with_system_handler(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A web process that crashed leaves window main blank with nothing to press: the page starts afresh, reading
// the records back from local storage behind the lock screen. A process ended by the app itself is not one.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  g_message("the page's web process %s: loading the page again",
            reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit" : "crashed");
  webkit_web_view_reload(view);
}

// No page ever gets a second view or window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Reminders and renewal notices are Web Notifications of the app's own page; every other request (camera,
// location, clipboard reading, …) is refused, as is any request while the view is not on the app origin.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) && uri != nullptr && is_app_address(uri)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// The 4.1 API hands the message over as a WebKitJavascriptResult.
void on_open_url_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  const auto& shell = *static_cast<const shell_application*>(data);
  // Only while window main shows the app itself.
  if (shell.main_view == nullptr) return;
  const char* shown = webkit_web_view_get_uri(shell.main_view);
  if (shown == nullptr || !is_app_address(shown)) return;
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  g_autofree char* uri = jsc_value_to_string(value);
  open_with_system_handler(uri);
}

// Nothing the page offers is saved behind the user's back: files reach the disk only through the save
// dialog and the file service.
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  g_message("refused a download: %s", request != nullptr ? webkit_uri_request_get_uri(request) : "");
  webkit_download_cancel(download);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& shell = *static_cast<shell_application*>(data);
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, shell.ctx.package.name.c_str());
  const auto& v = shell.ctx.package.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major), static_cast<guint64>(v.minor),
                                      static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  // The driver gets window main's own view: the app never makes another.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                     return static_cast<shell_application*>(d)->main_view;
                   }),
                   data);
}

// The app's notices (reminders, renewals) are its own: the app origin holds the permission from the start, as
// a desktop keeps a permission granted once, so a check made at once after an unlock finds it granted rather
// than undecided. The engine asks for these before the page's first script.
void on_initialize_notification_permissions(WebKitWebContext* context, gpointer) {
  const std::string page = std::string(app_origin) + "/";
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(page.c_str());
  GList* allowed = g_list_append(nullptr, origin);
  webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
  g_list_free(allowed);
  webkit_security_origin_unref(origin);
}

WebKitWebContext* app_web_context(shell_application& shell) {
  if (shell.web_context) return shell.web_context.get();
  // The web view's storage holds the user's records: the data folder and the storage folder are the user's
  // alone, also when an older start left them open to others. WebKit reports its own failures; a folder
  // that cannot be made is not fatal.
  const std::filesystem::path webdata = app_data_dir() / "webdata";
  (void)files::make_private_dir(webdata.parent_path(), true);
  (void)files::make_private_dir(webdata, true);
  g_autoptr(WebKitWebsiteDataManager) data = webkit_website_data_manager_new(
      "base-data-directory", webdata.c_str(), "base-cache-directory", (webdata / "cache").c_str(), nullptr);
  shell.web_context =
      gobject_ref<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data));
  WebKitWebContext* context = shell.web_context.get();
  // All content is local: no memory cache of pages is worth its footprint.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  const std::string scheme(app_scheme);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure and CORS-enabled, but not local: a local scheme blocks the page's crossorigin module script.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_app_request, &shell, nullptr);
  shell.page_policy = page_content_policy(shell.ctx.config.content_security_policy, shell.builder.automation);
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
  g_signal_connect(context, "initialize-notification-permissions",
                   G_CALLBACK(on_initialize_notification_permissions), nullptr);

  if (shell.builder.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
  }
  return context;
}

}  // namespace

void open_with_system_handler(const char* uri) {
  if (uri == nullptr || !is_external_scheme(uri)) return;
  // Best effort: without a handler for the scheme nothing happens.
  g_autoptr(GError) error = nullptr;
  g_app_info_launch_default_for_uri(uri, nullptr, &error);
}

result<WebKitWebView*> create_app_web_view(shell_application& shell, const config::window_settings& window) {
  WebKitWebContext* context = app_web_context(shell);

  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, window.developer_tools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // Test builds show the page's console in the test log.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, shell.builder.automation);

  g_autoptr(WebKitUserContentManager) ucm = webkit_user_content_manager_new();
  g_autoptr(WebKitUserScript) links = webkit_user_script_new_for_world(
      link_click_source().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, shell_world, app_page_patterns(), nullptr);
  webkit_user_content_manager_add_script(ucm, links);
  webkit_user_content_manager_register_script_message_handler_in_world(ucm, open_url_handler, shell_world);
  const std::string open_url_signal = std::string("script-message-received::") + open_url_handler;
  g_signal_connect(ucm, open_url_signal.c_str(), G_CALLBACK(on_open_url_message), &shell);

  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, "user-content-manager",
                   ucm, "is-controlled-by-automation", shell.builder.automation ? TRUE : FALSE, nullptr));
  const GdkRGBA background{window.background.red / 255.0, window.background.green / 255.0,
                           window.background.blue / 255.0, window.background.alpha / 255.0};
  webkit_web_view_set_background_color(view, &background);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  connect_page_dialogs(view, shell.builder.automation);
  connect_context_menu(view, shell.builder.automation);
  connect_page_print(view, ucm, shell.builder.automation);

  commands::attach_command_bridge(view, ucm, shell.ctx);
  return view;
}

void load_app_page(WebKitWebView* view, std::string_view page) {
  const std::string uri = std::string(app_origin) + "/" + std::string(page);
  webkit_web_view_load_uri(view, uri.c_str());
}

}  // namespace velora_crm_lib
