// The menu-bar icon on a private session bus, seen by a fake tray host: the watcher it registers with and the
// calls a host makes (properties, Activate, the menu's click events).

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "lib/tray/status_notifier_item.h"
#include "lib/tray/tray_setup.h"

using namespace velora_crm_lib::tray;

namespace {

// Runs the default main context until `done` holds or ten seconds pass (a loaded machine is slow, never wrong).
bool spin_until(const std::function<bool()>& done) {
  // The condition is tested before the clock, so a condition that already holds returns at once.
  // The steady clock keeps a change of the system time from shortening or stretching the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // FALSE makes the iteration return when nothing is pending; a blocking one could sleep past
    // the deadline. The 1 ms pause keeps the loop from taking a whole core.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

// Keeps dispatching for the full time, with no early exit. It suits a wait where nothing is
// expected to happen, so there is no condition to watch for.
void spin_for(std::chrono::milliseconds time) {
  auto deadline = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

// Everything a tray host does, on a connection of its own.
class fake_tray_host {
 public:
  // The address comes from the environment variable that g_test_dbus_up sets, so the suite's bus
  // must be running first. A connection of its own gives the host a separate bus name from the
  // item's, and the calls between them really cross the bus.
  fake_tray_host() {
    g_autoptr(GError) error = nullptr;
    bus_ = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    EXPECT_TRUE(bus_) << error->message;
  }
  ~fake_tray_host() {
    // Both ids stay 0 until start_watcher runs, and a host without a watcher skips these steps.
    // The name and the object are given up while the connection is still open, and the last
    // reference goes after that.
    if (owner_id_) g_bus_unown_name(owner_id_);
    if (object_id_) g_dbus_connection_unregister_object(bus_, object_id_);
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
  }

  // Puts a StatusNotifierWatcher on the bus that records every item registering with it.
  void start_watcher() {
    static const char* xml = R"(<node><interface name="org.kde.StatusNotifierWatcher">
      <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    </interface></node>)";
    g_autoptr(GDBusNodeInfo) info = g_dbus_node_info_new_for_xml(xml, nullptr);
    // `this` travels as the user data, so the host must stay at one address until the destructor
    // unregisters the object. The lambda runs when the main context dispatches, inside the spin
    // functions.
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
           GDBusMethodInvocation* invocation, gpointer self) {
          const char* service = nullptr;
          // "&s" borrows the string from `parameters`; emplace_back copies it, so the recorded
          // name outlives the message.
          g_variant_get(parameters, "(&s)", &service);
          static_cast<fake_tray_host*>(self)->registered.emplace_back(service);
          g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr,
        nullptr,
        {}};
    // The object goes up before the name is asked for. An item that reacts to the name appearing
    // then finds the path already answering.
    object_id_ = g_dbus_connection_register_object(bus_, "/StatusNotifierWatcher", info->interfaces[0],
                                                   &vtable, this, nullptr, nullptr);
    owner_id_ = g_bus_own_name_on_connection(bus_, "org.kde.StatusNotifierWatcher",
                                             G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
  }

  // An asynchronous call waited for in the main context, where the item answers.
  GVariant* call(const std::string& dest, const char* path, const char* iface, const char* method,
                 GVariant* params) {
    // The callback writes into this struct on the stack, so it has to run before call() returns.
    // The 2000 ms call timeout is well under the ten seconds of spin_until; keep it so when
    // changing either.
    struct pending {
      bool done = false;
      GVariant* reply = nullptr;
    } p;
    g_dbus_connection_call(
        bus_, dest.c_str(), path, iface, method, params, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* p = static_cast<pending*>(data);
          // An error or a timeout leaves the reply null and drops the reason. A reply that did
          // arrive belongs to the caller of call().
          p->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, nullptr);
          p->done = true;
        },
        &p);
    spin_until([&] { return p.done; });
    return p.reply;
  }

  // Get answers with a one-element tuple holding a variant, "(v)", and this returns the value
  // inside. The caller owns it; null means the call failed.
  GVariant* item_property(const std::string& item, const char* name) {
    GVariant* reply = call(item, item_object_path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
  }

  std::string tooltip_title(const std::string& item) {
    g_autoptr(GVariant) tooltip = item_property(item, "ToolTip");
    // A text that no test uses as a title, so a missing property shows up as a readable mismatch.
    if (!tooltip) return "<none>";
    const char* title = nullptr;
    g_variant_get_child(tooltip, 2, "&s", &title);
    return title;
  }

  // The menu's top-level items in their order, (label, id), once the menu is on the bus.
  std::vector<std::pair<std::string, int>> menu_items(const std::string& item) {
    std::vector<std::pair<std::string, int>> items;
    // Asks again while the call fails or no labelled item has come back. A pass that adds a label
    // also ends the loop, so repeated passes cannot list an item twice.
    spin_until([&] {
      const char* const no_properties[] = {nullptr};
      g_autoptr(GVariant) reply = call(item, menu_object_path, "com.canonical.dbusmenu", "GetLayout",
                                       g_variant_new("(ii^as)", 0, -1, no_properties));
      if (!reply) return false;
      g_autoptr(GVariant) layout = g_variant_get_child_value(reply, 1);
      g_autoptr(GVariant) children = g_variant_get_child_value(layout, 2);
      for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        g_autoptr(GVariant) boxed = g_variant_get_child_value(children, i);
        // Children are sent as an array of variants, so each is unboxed before its id, properties
        // and own children can be read.
        g_autoptr(GVariant) child = g_variant_get_variant(boxed);
        int id = 0;
        g_autoptr(GVariant) props = nullptr;
        g_variant_get(child, "(i@a{sv}av)", &id, &props, nullptr);
        const char* label = nullptr;
        // An entry without a label, such as a separator, is left out.
        if (g_variant_lookup(props, "label", "&s", &label)) items.emplace_back(label, id);
      }
      return !items.empty();
    });
    return items;
  }

  // The reply shows that the event was accepted, not that the action has run, so callers wait for
  // the action's effect themselves.
  void click_menu_item(const std::string& item, int id) {
    g_autoptr(GVariant) reply = call(item, menu_object_path, "com.canonical.dbusmenu", "Event",
                                     g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0));
    EXPECT_TRUE(reply);
  }

  std::vector<std::string> registered;

 private:
  GDBusConnection* bus_ = nullptr;
  guint object_id_ = 0;
  guint owner_id_ = 0;
};

class TrayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The bus has to be up before g_bus_get_sync below, because that call connects to whatever
    // session address the environment holds at that moment.
    test_bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(test_bus_);
    // The item and the menu share the process's session connection; it must outlive the bus going away
    // quietly.
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // GIO normally has this on for the shared session connection, which would end the test process
    // when TearDownTestSuite stops the daemon.
    g_dbus_connection_set_exit_on_close(session, FALSE);
    g_object_unref(session);
  }
  static void TearDownTestSuite() {
    // Unlike g_test_dbus_down, this does not wait for the shared session connection to be
    // released.
    g_test_dbus_stop(test_bus_);
    g_object_unref(test_bus_);
  }

  void SetUp() override {
    // 32 x 32 pixels of four bytes make 4096 bytes. The four channel values differ, so a swapped
    // channel shows in the result.
    for (int i = 0; i < 32 * 32; ++i) {
      pixels_.insert(pixels_.end(), {0x10, 0x20, 0x30, 0x40});
    }
    pixels_[4] = 0xff;  // the second pixel is opaque-red-ish: R ff, G 20, B 30, A 40
  }

  // The actions capture the fixture and count their calls in it, so the item must not outlive the
  // test. The tests hold it in a local variable.
  std::unique_ptr<status_notifier_item> make_item() {
    auto item = status_notifier_item::create("Velora CRM", rgba_image{32, 32, pixels_},
                                             tray_actions{[this] { ++toggles_; }, [this] { ++quits_; }});
    EXPECT_TRUE(item) << item.error();
    return std::move(item).value();
  }

  static inline GTestDBus* test_bus_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int toggles_ = 0;
  int quits_ = 0;
};

TEST_F(TrayTest, RegistersWithTheWatcherAndShowsItsTooltipIconAndMenu) {
  fake_tray_host host;
  host.start_watcher();
  auto item = make_item();
  ASSERT_TRUE(spin_until([&] { return !host.registered.empty(); }));
  // The name the item registered under is the destination for every later call to it.
  const std::string service = host.registered[0];
  EXPECT_TRUE(g_str_has_prefix(service.c_str(), "org.kde.StatusNotifierItem-")) << service;

  EXPECT_EQ(host.tooltip_title(service), "Velora CRM");
  g_autoptr(GVariant) menu = host.item_property(service, "Menu");
  ASSERT_TRUE(menu);
  EXPECT_STREQ(g_variant_get_string(menu, nullptr), "/MenuBar");

  g_autoptr(GVariant) icons = host.item_property(service, "IconPixmap");
  ASSERT_TRUE(icons);
  ASSERT_EQ(g_variant_n_children(icons), 1u);
  int width = 0;
  int height = 0;
  g_autoptr(GVariant) bytes = nullptr;
  g_variant_get_child(icons, 0, "(ii@ay)", &width, &height, &bytes);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  gsize size = 0;
  auto* argb = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
  ASSERT_EQ(size, 32u * 32u * 4u);
  // The item takes R,G,B,A and sends A,R,G,B. The first pixel 10 20 30 40 becomes 40 10 20 30, and
  // the second, ff 20 30 40, becomes 40 ff 20 30.
  EXPECT_EQ(std::vector<std::uint8_t>(argb, argb + 8),
            (std::vector<std::uint8_t>{0x40, 0x10, 0x20, 0x30, 0x40, 0xff, 0x20, 0x30}));

  auto labels = host.menu_items(service);
  std::vector<std::string> names;
  for (const auto& [label, id] : labels) names.push_back(label);
  EXPECT_EQ(names, (std::vector<std::string>{"Göster / Gizle", "Çıkış"}));

  // Changed after registration: the property must be answered with the current text, not the one
  // given at creation.
  item->set_tooltip("example.com: 3 gün kaldı");
  EXPECT_EQ(host.tooltip_title(service), "example.com: 3 gün kaldı");
}

TEST_F(TrayTest, ActivateAndTheMenuItemsCallTheirActions) {
  fake_tray_host host;
  host.start_watcher();
  auto item = make_item();
  ASSERT_TRUE(spin_until([&] { return !host.registered.empty(); }));
  const std::string service = host.registered[0];

  g_autoptr(GVariant) activated = host.call(service, item_object_path, "org.kde.StatusNotifierItem",
                                            "Activate", g_variant_new("(ii)", 10, 10));
  EXPECT_TRUE(activated);
  // Checked without spinning, so the action has to have run by the time the reply to Activate is
  // in.
  EXPECT_EQ(toggles_, 1);
  // The reply is not examined; what counts is that a secondary click leaves the toggle count at 1.
  g_autoptr(GVariant) secondary = host.call(service, item_object_path, "org.kde.StatusNotifierItem",
                                            "SecondaryActivate", g_variant_new("(ii)", 10, 10));
  EXPECT_EQ(toggles_, 1);

  auto items = host.menu_items(service);
  ASSERT_EQ(items.size(), 2u);
  host.click_menu_item(service, items[0].second);
  // The count was 1 after Activate, so 2 means this click reached the toggle action once.
  EXPECT_TRUE(spin_until([&] { return toggles_ == 2; }));
  EXPECT_EQ(quits_, 0);
  host.click_menu_item(service, items[1].second);
  EXPECT_TRUE(spin_until([&] { return quits_ == 1; }));
  EXPECT_EQ(toggles_, 2);
}

// Creation has to succeed with no watcher on the bus. The short spin lets the item find that out,
// and the later start_watcher must make it register by itself with the tooltip set meanwhile.
TEST_F(TrayTest, WithoutAHostThereIsNoIconUntilAWatcherAppears) {
  auto item = make_item();
  spin_for(std::chrono::milliseconds(100));
  item->set_tooltip("still fine");

  fake_tray_host host;
  host.start_watcher();
  ASSERT_TRUE(spin_until([&] { return !host.registered.empty(); }));
  EXPECT_EQ(host.tooltip_title(host.registered[0]), "still fine");
}

TEST(TraySetup, FailsWithoutADefaultWindowIcon) {
  velora_crm_lib::shell_application shell;  // a context without an icon
  auto done = velora_crm_lib::setup_tray(shell);
  ASSERT_FALSE(done);
  EXPECT_NE(done.error().find("icon"), std::string::npos) << done.error();
}

TEST(TrayImage, RefusesPixelsThatDoNotFitTheSize) {
  // One byte short of the 4096 that a 32 x 32 RGBA image needs.
  std::vector<std::uint8_t> short_pixels(32 * 32 * 4 - 1);
  EXPECT_FALSE(status_notifier_item::create("Velora CRM", rgba_image{32, 32, short_pixels}, {}));
}

}  // namespace
