// The fingerprint reader as the lock screens meet it, against a fake fingerprint service on a bus of the
// test's own that stands in for the system bus.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "bridge_harness.h"
#include "fake_fprintd.h"
#include "lib/commands/native_commands.h"
#include "lib/services/device_owner_auth.h"
#include "lib/services/fingerprint_reader.h"

namespace {

using namespace velora_crm_lib;
using bridge_harness::call;
using nlohmann::json;

// A private message bus given to the code as its system bus, with the fake service on it.
class FingerprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
    const char* address = g_test_dbus_get_bus_address(bus_);
    g_setenv("DBUS_SYSTEM_BUS_ADDRESS", address, TRUE);
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(connection_, nullptr);
  }

  void TearDown() override {
    fake_.reset();
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
    g_unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  void serve(fake_fprintd::reader kind) {
    fake_.emplace(connection_, kind);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fake_->owns_name() && std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(nullptr, TRUE);
    ASSERT_TRUE(fake_->owns_name());
  }

  // Runs the main loop until `ask` has answered.
  static std::optional<bool> answer_of(const std::function<void(std::function<void(bool)>)>& ask) {
    std::optional<bool> got;
    ask([&](bool value) { got = value; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    return got;
  }

  GTestDBus* bus_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::optional<fake_fprintd::service> fake_;
};

TEST_F(FingerprintTest, ReaderOutcomes) {
  using fake_fprintd::reader;
  const struct {
    const char* label;
    reader kind;
    bool available;
    bool verified;
    bool claimed;  // whether the verification got as far as claiming the reader
  } cases[] = {
      {"match", reader::match, true, true, true},
      {"no match", reader::no_match, true, false, true},
      {"no device", reader::no_device, false, false, false},
      {"no enrolled finger", reader::no_finger, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    serve(c.kind);
    EXPECT_EQ(answer_of(services::fingerprint_available), c.available);
    EXPECT_EQ(answer_of([](auto done) { services::verify_fingerprint(std::move(done)); }), c.verified);
    // The reader is left as it was found: stopped and released for the next one who asks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fake_->seen().releases < fake_->seen().claims && std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(fake_->seen().claims, c.claimed ? 1 : 0);
    EXPECT_EQ(fake_->seen().releases, fake_->seen().claims);
    EXPECT_EQ(fake_->seen().verify_stops, fake_->seen().verify_starts);
    fake_.reset();
  }
}

TEST_F(FingerprintTest, NobodyTouchingTheReaderEndsAtTheTimeLimit) {
  serve(fake_fprintd::reader::silent);
  EXPECT_EQ(answer_of([](auto done) {
              services::verify_fingerprint(std::move(done), std::chrono::milliseconds(50));
            }),
            false);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fake_->seen().claimed && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(nullptr, FALSE);
  EXPECT_FALSE(fake_->seen().claimed);
  EXPECT_EQ(fake_->seen().verify_stops, 1);
}

TEST_F(FingerprintTest, NoFingerprintServiceAtAll) {
  EXPECT_EQ(answer_of(services::fingerprint_available), false);
  EXPECT_EQ(answer_of([](auto done) { services::verify_fingerprint(std::move(done)); }), false);
}

// What the page gets: biometric_auth answers through the reader, and the lock screens ask first whether to
// offer it at all.
TEST_F(FingerprintTest, ThePageAsksThroughTheCommands) {
  bridge::command_router router(bridge_harness::test_grant());
  commands::register_native_commands(router);
  services::register_biometric_service(router);
  for (const auto& [kind, expected] :
       {std::pair{fake_fprintd::reader::match, true}, std::pair{fake_fprintd::reader::no_finger, false}}) {
    serve(kind);
    EXPECT_EQ(call(router, "plugin:biometric|is_available", json::object()).value(), expected);
    EXPECT_EQ(call(router, "biometric_auth", json{{"reason", "Velora CRM kilidini aç"}}).value(), expected);
    fake_.reset();
  }
}

}  // namespace
