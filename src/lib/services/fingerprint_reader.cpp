#include "lib/services/fingerprint_reader.h"

#include <gio/gio.h>

#include <memory>
#include <string>
#include <utility>

#include "lib/platform/gobject_ref.h"
#include "lib/platform/loop_callbacks.h"

namespace velora_crm_lib::services {
namespace {

constexpr const char* fprint_service = "net.reactivated.Fprint";
constexpr const char* manager_path = "/net/reactivated/Fprint/Manager";
constexpr const char* manager_interface = "net.reactivated.Fprint.Manager";
constexpr const char* device_interface = "net.reactivated.Fprint.Device";
// fprintd takes the empty user name for the user who asks.
constexpr const char* this_user = "";
// A single call never waits long: only the verification itself waits for the user.
constexpr int call_timeout_ms = 10000;

using bus_ref = std::shared_ptr<gobject_ref<GDBusConnection>>;
using reply_callback = std::function<void(GVariant* reply)>;  // null on any error

// A private connection per use: the lock screen asks rarely, and no shared connection outlives a bus that
// went away (or, in tests, a bus of their own).
void connect_system_bus(std::function<void(bus_ref)> then) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  if (address == nullptr) return then(nullptr);
  auto connected = when_ready([then = std::move(then)](GObject*, GAsyncResult* result) {
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, nullptr);
    then(bus == nullptr
             ? nullptr
             : std::make_shared<gobject_ref<GDBusConnection>>(gobject_ref<GDBusConnection>::adopt(bus)));
  });
  g_dbus_connection_new_for_address(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, connected.callback, connected.data);
}

void call(const bus_ref& bus, const std::string& path, const char* interface, const char* method,
          GVariant* args, const char* reply_type, reply_callback then) {
  auto answered = when_ready([then = std::move(then)](GObject* source, GAsyncResult* result) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    then(reply);
  });
  g_dbus_connection_call(bus->get(), fprint_service, path.c_str(), interface, method, args,
                         reply_type != nullptr ? G_VARIANT_TYPE(reply_type) : nullptr, G_DBUS_CALL_FLAGS_NONE,
                         call_timeout_ms, nullptr, answered.callback, answered.data);
}

// The default reader's object path and whether the user has a finger enrolled on it: `then` gets the path,
// or an empty text when there is no usable reader.
void find_enrolled_reader(const bus_ref& bus, std::function<void(std::string)> then) {
  call(bus, manager_path, manager_interface, "GetDefaultDevice", nullptr, "(o)",
       [bus, then](GVariant* reply) {
         if (reply == nullptr) return then("");
         const char* path = nullptr;
         g_variant_get(reply, "(&o)", &path);
         std::string device(path);
         call(bus, device, device_interface, "ListEnrolledFingers", g_variant_new("(s)", this_user), "(as)",
              [device, then](GVariant* fingers) {
                g_autoptr(GVariant) list =
                    fingers != nullptr ? g_variant_get_child_value(fingers, 0) : nullptr;
                then(list != nullptr && g_variant_n_children(list) > 0 ? device : "");
              });
       });
}

// One verification: claim, start, wait for the final status, stop, release.
class verification : public std::enable_shared_from_this<verification> {
 public:
  verification(bus_ref bus, std::string device, std::function<void(bool)> done)
      : bus_(std::move(bus)), device_(std::move(device)), done_(std::move(done)) {}

  void start(std::chrono::milliseconds limit) {
    auto self = shared_from_this();
    // The timer holds the verification while it waits; finishing removes it.
    timer_ = run_after(limit, [self] {
      self->timer_ = 0;
      self->finish(false);
    });
    status_subscription_ = g_dbus_connection_signal_subscribe(
        bus_->get(), fprint_service, device_interface, "VerifyStatus", device_.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
          auto self = static_cast<std::weak_ptr<verification>*>(data)->lock();
          if (!self || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sb)"))) return;
          const char* result = nullptr;
          gboolean done = FALSE;
          g_variant_get(parameters, "(&sb)", &result, &done);
          // Retry results (a swipe too short, a finger off centre) keep the reader waiting for another touch.
          if (done) self->finish(g_strcmp0(result, "verify-match") == 0);
        },
        new std::weak_ptr<verification>(self),
        [](gpointer data) { delete static_cast<std::weak_ptr<verification>*>(data); });
    call(bus_, device_, device_interface, "Claim", g_variant_new("(s)", this_user), nullptr,
         [self](GVariant* claimed) {
           if (claimed == nullptr) return self->finish(false);
           self->claimed_ = true;
           if (self->finished_) return self->release();
           call(self->bus_, self->device_, device_interface, "VerifyStart", g_variant_new("(s)", "any"),
                nullptr, [self](GVariant* started) {
                  if (started == nullptr) self->finish(false);
                });
         });
  }

 private:
  void finish(bool matched) {
    if (finished_) return;
    finished_ = true;
    auto self = shared_from_this();  // removing the timer drops its hold
    if (timer_ != 0) g_source_remove(std::exchange(timer_, 0));
    if (status_subscription_ != 0)
      g_dbus_connection_signal_unsubscribe(bus_->get(), std::exchange(status_subscription_, 0));
    if (claimed_) release();
    done_(matched);
  }

  // fprintd wants the verification stopped even after its final status, and the reader released for others.
  void release() {
    auto self = shared_from_this();
    call(bus_, device_, device_interface, "VerifyStop", nullptr, nullptr, [self](GVariant*) {
      call(self->bus_, self->device_, device_interface, "Release", nullptr, nullptr, [self](GVariant*) {});
    });
  }

  bus_ref bus_;
  std::string device_;
  std::function<void(bool)> done_;
  guint timer_ = 0;
  guint status_subscription_ = 0;
  bool claimed_ = false;
  bool finished_ = false;
};

}  // namespace

void fingerprint_available(std::function<void(bool)> done) {
  connect_system_bus([done = std::move(done)](bus_ref bus) {
    if (!bus) return done(false);
    find_enrolled_reader(bus, [done, bus](const std::string& device) { done(!device.empty()); });
  });
}

void verify_fingerprint(std::function<void(bool)> done, std::chrono::milliseconds limit) {
  connect_system_bus([done = std::move(done), limit](bus_ref bus) {
    if (!bus) return done(false);
    find_enrolled_reader(bus, [done, bus, limit](const std::string& device) {
      if (device.empty()) return done(false);
      std::make_shared<verification>(bus, device, done)->start(limit);
    });
  });
}

}  // namespace velora_crm_lib::services
