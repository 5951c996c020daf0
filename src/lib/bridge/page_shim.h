#pragma once
// The scripts the shell puts into the app's page (top frame only, at document start). The message handler
// lives in a script world of its own, which no page script and no frame can reach; the page's world gets
// `window.__VELORA__.invoke`, which hands each call to that world through events on the top window.

namespace velora_crm_lib::bridge {

// Name of the script message handler (with reply) that the bridge world posts to.
inline constexpr const char* message_handler_name = "velora";
// The script world that holds the handler.
inline constexpr const char* bridge_world_name = "velora-bridge";

// Runs in the page's world: defines `window.__VELORA__`.
extern const char* const page_shim_script;
// Runs in the bridge world: relays the page's calls to the handler and its answers back.
extern const char* const bridge_world_script;

}  // namespace velora_crm_lib::bridge
