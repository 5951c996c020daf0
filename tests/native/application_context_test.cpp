/*
 * Checks the context built from the compiled-in configuration and the rules on which addresses the
 * main window may load. The first tests parse versions, pin the configuration's values and spoil
 * single constants to see the build fail. The later ones run tables of addresses through the
 * navigation rules, and compare those rules with the bridge's caller check and with the opener's
 * grant, so that a change to one side alone shows up here.
 */
#include "lib/context/application_context.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lib/bridge/dispatch.h"
#include "lib/shell/navigation_rules.h"

namespace {

using namespace velora_crm_lib;

// The refused rows each break one rule: a missing or fourth number, a leading zero, an empty
// pre-release after "-", letters for numbers, or no text. In "1.0.0-beta.1+build.5" the build part
// is accepted but must not show up in pre_release, which is "beta.1".
TEST(SemanticVersion, ParsesOnlyValidVersions) {
  struct version_case {
    const char* text;
    bool ok;
    std::uint64_t major, minor, patch;
    const char* pre;
  };
  const version_case cases[] = {
      {"0.6.2", true, 0, 6, 2, ""},
      {"10.20.30", true, 10, 20, 30, ""},
      {"1.0.0-beta.1+build.5", true, 1, 0, 0, "beta.1"},
      {"1.0", false, 0, 0, 0, ""},
      {"01.0.0", false, 0, 0, 0, ""},
      {"1.0.0-", false, 0, 0, 0, ""},
      {"1.0.0.0", false, 0, 0, 0, ""},
      {"a.b.c", false, 0, 0, 0, ""},
      {"", false, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse_semantic_version(c.text);
    // Stops the test on a mismatch, since value() is read below. Refused rows end here, so their
    // zeros are never compared.
    ASSERT_EQ(v.ok(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(v.value().major, c.major);
    EXPECT_EQ(v.value().minor, c.minor);
    EXPECT_EQ(v.value().patch, c.patch);
    EXPECT_EQ(v.value().pre_release, c.pre);
  }
}

// Pins the compiled-in values, so a deliberate change to the version, the window or the grant has
// to be made here as well.
TEST(ApplicationContext, HoldsTheCompiledInConfiguration) {
  auto built = build_application_context(config::compiled_configuration(), assets::compiled_asset_table());
  ASSERT_TRUE(built.ok()) << built.error();
  const application_context& ctx = built.value();

  EXPECT_EQ(ctx.config.product_title, "Velora CRM");
  EXPECT_EQ(ctx.config.identifier, "dev.norvik.velora");
  EXPECT_EQ(ctx.package.version_text, "0.6.2");
  EXPECT_EQ(ctx.package.name, "Velora CRM");
  EXPECT_EQ(ctx.main_window_label, "main");
  EXPECT_EQ(ctx.app_origin, "velora://localhost");

  ASSERT_EQ(ctx.config.windows.size(), 1u);
  const auto* main = ctx.config.window("main");
  // An assertion rather than an expectation, because the lines below go through the pointer.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->page, "index.html");
  EXPECT_EQ(main->title, "Velora CRM");
  EXPECT_EQ(main->width, 1180);
  EXPECT_EQ(main->height, 780);
  EXPECT_EQ(main->min_width, 900);
  EXPECT_EQ(main->min_height, 620);
  EXPECT_EQ(main->background.red, 15);
  EXPECT_EQ(main->background.green, 16);
  EXPECT_EQ(main->background.blue, 18);
  EXPECT_EQ(main->background.alpha, 255);
  EXPECT_FALSE(main->developer_tools);
  EXPECT_TRUE(main->closable && main->visible && main->focused);

  // The icon: 32x32 RGBA, opaque somewhere (a blank image would be a decoding fault).
  EXPECT_EQ(ctx.default_window_icon.width, 32);
  EXPECT_EQ(ctx.default_window_icon.height, 32);
  // 32 x 32 pixels of 4 bytes make 4096; the loop below indexes up to that size, so a shorter
  // buffer must end the test first.
  ASSERT_EQ(ctx.default_window_icon.rgba.size(), 4096u);
  bool opaque = false;
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (std::size_t i = 3; i < 4096; i += 4) opaque = opaque || ctx.default_window_icon.rgba[i] == 255;
  EXPECT_TRUE(opaque);

  // Must hold before the first endpoint is read.
  ASSERT_EQ(ctx.config.updater.endpoints.size(), 1u);
  const std::string& feed = ctx.config.updater.endpoints[0];
  EXPECT_TRUE(feed.starts_with("https://") && feed.ends_with("/latest.json")) << feed;
  EXPECT_EQ(ctx.config.updater.pubkey.size(), 152u);
  // The key is held both in the typed field and in the raw service settings, and the two must not
  // drift apart.
  EXPECT_EQ(ctx.config.service_settings.at("updater").at("pubkey"), ctx.config.updater.pubkey);
  EXPECT_EQ(ctx.config.service_settings.at("updater").size(), 2u);

  // The grant: 117 commands (the fingerprint check among them), window main only, the opener limited to the
  // four schemes.
  const auto& allowed = ctx.grant.parsed.at("allowed");
  // The count makes a command added to or dropped from the grant fail here until the number is
  // changed on purpose.
  EXPECT_EQ(allowed.size(), 117u);
  for (const auto& [command, entries] : allowed.items()) {
    // Exactly one entry for each command, so no second entry can widen it to another window or
    // origin beside the one checked below.
    ASSERT_EQ(entries.size(), 1u) << command;
    EXPECT_EQ(entries[0].at("windows"), nlohmann::json::array({"main"})) << command;
    EXPECT_EQ(entries[0].at("origin"), "local") << command;
  }
  EXPECT_TRUE(ctx.grant.parsed.at("denied").empty());
  EXPECT_EQ(ctx.grant.parsed.at("globalScopes").at("opener").at("allow").size(), 4u);
  EXPECT_EQ(ctx.grant.parsed.at("scopes").at("4").at("allow").size(), 12u);
}

// Each case spoils one field of a fresh copy: a version that isn't three numbers, an address whose
// IPv6 bracket is never closed, and JSON that stops after a key. The build must return an error
// for each.
TEST(ApplicationContext, AConstantThatDoesNotParseFailsTheBuild) {
  config::compiled_config bad_version = config::compiled_configuration();
  bad_version.version = "six";
  EXPECT_FALSE(build_application_context(bad_version, {}).ok());
  config::compiled_config bad_url = config::compiled_configuration();
  bad_url.dev_url = "http://[::1";
  EXPECT_FALSE(build_application_context(bad_url, {}).ok());
  config::compiled_config bad_grant = config::compiled_configuration();
  bad_grant.grant_json = "{\"allowed\":";
  EXPECT_FALSE(build_application_context(bad_grant, {}).ok());
}

TEST(NavigationRules, WindowMainNeverLeavesTheAppOrigin) {
  struct nav_case {
    const char* uri;
    bool gesture;
    navigation_verdict navigation;
    navigation_verdict new_window;
  };
  using v = navigation_verdict;
  // The look-alike hosts and the refused schemes are mostly tried with a gesture, to show that a
  // gesture doesn't let them through. The blob row with the app's own origin inside is dropped
  // too.
  const nav_case cases[] = {
      {"velora://localhost/index.html", false, v::load, v::drop},
      {"velora://localhost", false, v::load, v::drop},
      {"velora://localhost/notes?x=1#y", false, v::load, v::drop},
      {"velora://localhost.evil/", true, v::drop, v::drop},
      {"velora://localhost:8080/", true, v::drop, v::drop},
      {"velora://other/", true, v::drop, v::drop},
      {"about:blank", false, v::load, v::drop},
      {"about:srcdoc", false, v::drop, v::drop},
      {"blob:velora://localhost/5f1c", false, v::drop, v::drop},
      {"blob:https://example.com/5f1c", true, v::drop, v::drop},
      {"https://example.com/", true, v::open_externally, v::open_externally},
      {"HTTP://example.com/", true, v::open_externally, v::open_externally},
      {"https://example.com/", false, v::drop, v::drop},
      {"mailto:a@example.com", true, v::open_externally, v::open_externally},
      {"tel:+905551112233", true, v::open_externally, v::open_externally},
      {"file:///etc/passwd", true, v::drop, v::drop},
      {"javascript:alert(1)", true, v::drop, v::drop},
      {"data:text/html,<p>x</p>", true, v::drop, v::drop},
      {"ftp://example.com/", true, v::drop, v::drop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(judge_navigation(c.uri, c.gesture), c.navigation);
    EXPECT_EQ(judge_new_window(c.uri, c.gesture), c.new_window);
  }
}

// The navigation rule and the bridge's caller check answer alike whether an address is the app's own, and
// refuse every look-alike of it.
TEST(AppOrigin, NavigationAndBridgeAgreeOnTheAppsOwnAddresses) {
  struct origin_case {
    const char* uri;
    bool own;
  };
  // The scheme may be in any case but the host must match exactly: capitals and the escape %68 for
  // "h" are refused. So are a user part or a port, even an empty one, and a malformed escape in
  // the path after a correct host.
  const origin_case cases[] = {
      {"velora://localhost/index.html", true},
      {"velora://localhost", true},
      {"velora://localhost?x=1#y", true},
      {"VELORA://localhost/index.html", true},  // a scheme has no case
      {"velora://localhost.evil/", false},
      {"velora://localhostx/", false},
      {"velora://LOCALHOST/", false},
      {"velora://local%68ost/", false},
      {"velora://localhost@evil/", false},
      {"velora://localhost\\@evil/", false},
      {"velora://user@localhost/", false},
      {"velora://@localhost/", false},
      {"velora://localhost:8080/", false},
      {"velora://localhost:/", false},
      {"velora://localhost/%zz", false},
      {"velora:localhost/", false},
      {"velora:///localhost/", false},
      {" velora://localhost/", false},
      {"https://localhost/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    // Judged without a gesture, where an own address loads; any other verdict counts as not the
    // app's own.
    EXPECT_EQ(judge_navigation(c.uri, false) == navigation_verdict::load, c.own);
    EXPECT_EQ(bridge::page_caller("main", c.uri).origin == grant::origin_kind::local, c.own);
  }
}

// The opener's compiled-in grant opens exactly the schemes the navigation rule hands to the system.
TEST(NavigationRules, TheOpenerGrantNamesTheExternalSchemes) {
  auto built = build_application_context(config::compiled_configuration(), assets::compiled_asset_table());
  ASSERT_TRUE(built.ok()) << built.error();
  std::set<std::string> granted;
  for (const auto& entry : built.value().grant.parsed.at("globalScopes").at("opener").at("allow")) {
    const std::string url = entry.at("url");
    granted.insert(url.substr(0, url.find(':')));
  }
  // The first comparison ties the grant to the navigation rule's list. The second spells the
  // schemes out, so that changing both together still fails here.
  EXPECT_EQ(granted, std::set<std::string>(external_schemes.begin(), external_schemes.end()));
  EXPECT_EQ(granted, (std::set<std::string>{"http", "https", "mailto", "tel"}));
}

// With the flag off the policy comes back unchanged. With it on, the two loopback sources go at
// the end of connect-src, before its semicolon, and the directives on either side stay as they
// were.
TEST(NavigationRules, ThePagePolicyAddsLoopbackOnlyForTheAutomationBuild) {
  const std::string configured = "default-src 'self'; connect-src 'self' https:; frame-src 'none'";
  EXPECT_EQ(page_content_policy(configured, false), configured);
  EXPECT_EQ(page_content_policy(configured, true),
            "default-src 'self'; connect-src 'self' https: http://127.0.0.1:* http://localhost:*; frame-src "
            "'none'");
}

}  // namespace
