#pragma once
// The script the shell puts into the app's page (top frame, at document start): `window.__VELORA__.invoke`
// and the drag regions of the page's own title bar.

namespace velora_crm_lib::bridge {

// Name of the script message handler (with reply) that the shim posts to.
inline constexpr const char* message_handler_name = "velora";

// Elements that carry this attribute (with any value but "false") move the window when pressed and dragged on
// themselves, not on a child, and maximise or restore it on a double click.
inline constexpr const char* drag_region_attribute = "data-velora-drag-region";

extern const char* const page_shim_script;

}  // namespace velora_crm_lib::bridge
