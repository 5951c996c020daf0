#pragma once
// The script the shell puts into the app's page (top frame, at document start): `window.__VELORA__.invoke`.

namespace velora_crm_lib::bridge {

// Name of the script message handler (with reply) that the shim posts to.
inline constexpr const char* message_handler_name = "velora";

extern const char* const page_shim_script;

}  // namespace velora_crm_lib::bridge
