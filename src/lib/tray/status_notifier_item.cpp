/*
 * Publishes a tray icon and its menu on the session bus and routes clicks back to the two
 * callbacks the caller supplied. create checks and converts the image, connects to the bus, then
 * exports the menu before the item, whose Menu property points at the menu's path. One
 * heap-allocated state holds everything, and its address is the user data of the bus and menu
 * callbacks, so it must not move while they are attached. Hosts read properties on demand from
 * that state, so a changed tooltip needs only a new string and a signal.
 */
#include "lib/tray/status_notifier_item.h"

#include <gio/gio.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <atomic>

#include "lib/platform/gobject_ref.h"

namespace velora_crm_lib::tray {
namespace {

constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";
constexpr const char* item_interface = "org.kde.StatusNotifierItem";

// GDBus dispatches by this text, so the type given for a property has to match the variant that
// state::property builds for it. A property added here also needs a branch there, or reading it
// yields an error.
constexpr const char* item_introspection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// Returns a new reference, which the caller has to adopt. The id is set explicitly because
// on_menu_item tells the entries apart by it.
DbusmenuMenuitem* new_menu_item(int id, const char* label) {
  DbusmenuMenuitem* item = dbusmenu_menuitem_new_with_id(id);
  dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, label);
  dbusmenu_menuitem_property_set_bool(item, DBUSMENU_MENUITEM_PROP_ENABLED, TRUE);
  return item;
}

// The element type is spelled out because an empty array has no child to infer it from.
GVariant* empty_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

}  // namespace

struct status_notifier_item::state {
  std::string tooltip;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> argb;
  tray_actions actions;

  // Members are released only after the destructor's body has run, so the connection is still
  // usable for the unregister call there.
  gobject_ref<GDBusConnection> bus;
  std::string bus_name;
  // Zero in any of these three ids means that step never happened, and the destructor skips its
  // undo.
  guint object_id = 0;
  guint name_owner_id = 0;
  guint watcher_watch_id = 0;
  // Kept up to date by the bus callbacks in export_item; register_with_watcher needs both to be
  // true.
  bool name_owned = false;
  bool watcher_present = false;

  gobject_ref<DbusmenuServer> menu_server;
  gobject_ref<DbusmenuMenuitem> menu_root;

  // Builds an array holding one (width, height, bytes) entry. The @ in the format takes the
  // finished byte array as it is; a 2x1 image carries 8 bytes.
  GVariant* icon_pixmap() const {
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    GVariant* pixmap = g_variant_new("(ii@ay)", width, height, bytes);
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &pixmap, 1);
  }

  // Returns a newly built value on every read, or nullptr for a name it does not know, which
  // on_get_property turns into a D-Bus error.
  GVariant* property(const char* name) const {
    std::string_view n = name;
    if (n == "Category") return g_variant_new_string("ApplicationStatus");
    if (n == "Id") return g_variant_new_string("velora-crm");
    if (n == "Title") return g_variant_new_string("Velora CRM");
    if (n == "Status") return g_variant_new_string("Active");
    if (n == "WindowId") return g_variant_new_int32(0);
    if (n == "IconPixmap") return icon_pixmap();
    if (n == "OverlayIconPixmap" || n == "AttentionIconPixmap") return empty_pixmaps();
    if (n == "IconName" || n == "OverlayIconName" || n == "AttentionIconName" || n == "AttentionMovieName")
      return g_variant_new_string("");
    if (n == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), tooltip.c_str(), "");
    if (n == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (n == "Menu") return g_variant_new_object_path(menu_object_path);
    return nullptr;
  }

  // Hosts learn of the item only through the watcher; it needs both our name and a watcher on the bus.
  void register_with_watcher() {
    // Called from both the name-acquired and the watcher-appeared callbacks, in whichever order
    // they come. If the name arrives first, watcher_present is still false and this returns; the
    // watcher's appearance then gets through. A restarted watcher clears and sets its flag again,
    // so the item is registered anew.
    if (!name_owned || !watcher_present) return;
    // Sent without a reply callback, so the main loop is not held up and a refusal by the watcher
    // goes unnoticed here.
    g_dbus_connection_call(bus.get(), watcher_name, watcher_path, watcher_name, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", bus_name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                           nullptr, nullptr, nullptr);
  }

  static void on_method(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
    auto* s = static_cast<state*>(self);
    // A primary click (Activate) toggles the window; the host opens the menu itself for the secondary button.
    if (g_strcmp0(method, "Activate") == 0 && s->actions.toggle_window) s->actions.toggle_window();
    // Every declared method is answered with an empty reply, including those that do nothing here,
    // because a caller left without one would wait until its call times out.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                   GError** error, gpointer self) {
    GVariant* value = static_cast<state*>(self)->property(name);
    // GDBus expects the error to be set whenever a getter returns null.
    if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
    return value;
  }

  static void on_menu_item(DbusmenuMenuitem* item, guint, gpointer self) {
    auto* s = static_cast<state*>(self);
    // Anything but show_item_id counts as quit: id 1 toggles the window, id 2 quits. A third entry
    // would need its own case here, or it would end the application.
    const std::function<void()>& action =
        dbusmenu_menuitem_get_id(item) == show_item_id ? s->actions.toggle_window : s->actions.quit;
    if (action) action();
  }

  static constexpr int show_item_id = 1;
  static constexpr int quit_item_id = 2;

  void export_menu() {
    menu_root = gobject_ref<DbusmenuMenuitem>::adopt(dbusmenu_menuitem_new());
    for (auto [id, label] : {std::pair{show_item_id, "Göster / Gizle"}, std::pair{quit_item_id, "Çıkış"}}) {
      // The root takes its own reference on append, so the item survives when this local one is
      // dropped at the end of the pass.
      auto item = gobject_ref<DbusmenuMenuitem>::adopt(new_menu_item(id, label));
      g_signal_connect(item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(on_menu_item), this);
      dbusmenu_menuitem_child_append(menu_root.get(), item.get());
    }
    menu_server = gobject_ref<DbusmenuServer>::adopt(dbusmenu_server_new(menu_object_path));
    dbusmenu_server_set_root(menu_server.get(), menu_root.get());
  }

  void export_item() {
    static std::atomic<int> instance{0};
    // The counter keeps names distinct when one process creates several items: the first in
    // process 4242 becomes org.kde.StatusNotifierItem-4242-1.
    bus_name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++instance);
    g_autoptr(GDBusNodeInfo) info = g_dbus_node_info_new_for_xml(item_introspection, nullptr);
    // The setter slot is null because the interface declares all its properties read-only.
    static const GDBusInterfaceVTable vtable = {on_method, on_get_property, nullptr, {}};
    g_autoptr(GError) error = nullptr;
    // The object goes on the bus before the name is requested, so a host that hears of the item
    // finds something to query at its path. On failure the ids stay zero and the item is never
    // announced.
    object_id = g_dbus_connection_register_object(bus.get(), item_object_path,
                                                  g_dbus_node_info_lookup_interface(info, item_interface),
                                                  &vtable, this, nullptr, &error);
    if (!object_id) {
      g_warning("menu-bar icon: %s", error->message);
      return;
    }
    // The callbacks run later from the main loop, not inside this call, so name_owned is still
    // false when export_item goes on.
    name_owner_id = g_bus_own_name_on_connection(
        bus.get(), bus_name.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const char*, gpointer self) {
          static_cast<state*>(self)->name_owned = true;
          static_cast<state*>(self)->register_with_watcher();
        },
        [](GDBusConnection*, const char*, gpointer self) { static_cast<state*>(self)->name_owned = false; },
        this, nullptr);
    // GLib also reports a watcher that is already running, so start-up order between the desktop
    // and this process does not matter.
    watcher_watch_id = g_bus_watch_name_on_connection(
        bus.get(), watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, gpointer self) {
          static_cast<state*>(self)->watcher_present = true;
          static_cast<state*>(self)->register_with_watcher();
        },
        [](GDBusConnection*, const char*, gpointer self) {
          static_cast<state*>(self)->watcher_present = false;
        },
        this, nullptr);
  }

  // Detaches whatever could still call back with this pointer before the members go. The menu
  // handlers are disconnected explicitly because an item may outlive this object if something else
  // holds a reference to it.
  ~state() {
    if (watcher_watch_id) g_bus_unwatch_name(watcher_watch_id);
    if (name_owner_id) g_bus_unown_name(name_owner_id);
    if (object_id) g_dbus_connection_unregister_object(bus.get(), object_id);
    if (menu_root) {
      // The list belongs to the menu item and must not be freed here.
      GList* children = dbusmenu_menuitem_get_children(menu_root.get());
      for (GList* c = children; c; c = c->next) g_signal_handlers_disconnect_by_data(c->data, this);
    }
  }
};

// Moves alpha to the front of each pixel and leaves the values unchanged: R, G, B, A of 10, 20,
// 30, 255 becomes 255, 10, 20, 30. Leftover bytes that do not fill a pixel stay zero in the
// output.
std::vector<std::uint8_t> argb32_network_order(const rgba_image& image) {
  std::vector<std::uint8_t> out(image.pixels.size());
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    out[i] = image.pixels[i + 3];
    out[i + 1] = image.pixels[i];
    out[i + 2] = image.pixels[i + 1];
    out[i + 3] = image.pixels[i + 2];
  }
  return out;
}

result<std::unique_ptr<status_notifier_item>> status_notifier_item::create(std::string tooltip,
                                                                           const rgba_image& icon,
                                                                           tray_actions actions) {
  // Each factor is widened before multiplying, so large dimensions do not overflow int. A 32x32
  // icon must bring exactly 4096 bytes.
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.pixels.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * 4)
    return make_error("menu-bar icon image is not " + std::to_string(icon.width) + "x" +
                      std::to_string(icon.height) + " RGBA pixels");
  auto s = std::make_unique<state>();
  s->tooltip = std::move(tooltip);
  s->width = icon.width;
  s->height = icon.height;
  s->argb = argb32_network_order(icon);
  s->actions = std::move(actions);

  g_autoptr(GError) error = nullptr;
  // Blocks until the bus answers. Without a bus the item is still returned and keeps its tooltip,
  // but nothing is exported.
  s->bus = gobject_ref<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!s->bus) {
    g_message("no menu-bar icon: %s", error->message);
  } else {
    s->export_menu();
    s->export_item();
  }
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<status_notifier_item>(new status_notifier_item(std::move(s)));
}

status_notifier_item::status_notifier_item(std::unique_ptr<state> s) : state_(std::move(s)) {}
// Defined here because destroying the unique_ptr needs the complete state type, which the header
// only declares.
status_notifier_item::~status_notifier_item() = default;

void status_notifier_item::set_tooltip(std::string text) {
  // Stored before the signal goes out, since hosts answer NewToolTip by reading the property
  // again. A zero object_id also covers the case without a bus, where there is no connection to
  // emit on.
  state_->tooltip = std::move(text);
  if (state_->object_id)
    g_dbus_connection_emit_signal(state_->bus.get(), nullptr, item_object_path, item_interface, "NewToolTip",
                                  nullptr, nullptr);
}

const std::string& status_notifier_item::tooltip() const { return state_->tooltip; }

}  // namespace velora_crm_lib::tray
