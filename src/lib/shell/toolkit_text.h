#pragma once
// Texts the page hands the shell for its own widgets (dialog texts and buttons, menu items, the menu-bar
// icon's tooltip) are cut before the toolkit sees them: laying out a text of megabytes holds the main thread
// for many seconds, and a cut text is still whole code points. They also lose the characters that reorder
// text (bidirectional embeddings, overrides and isolates), so a text reads in the order it was written.

#include <cstddef>
#include <string>
#include <string_view>

namespace velora_crm_lib {

// A button, title or menu item: a few lines at most.
constexpr std::size_t label_bytes = 4 * 1024;
// A dialog's message or a tooltip.
constexpr std::size_t message_bytes = 64 * 1024;

// The text as shown, without those characters: itself when it fits, else its longest start that fits with "…" after it.
std::string shown_label(std::string_view text);
std::string shown_message(std::string_view text);

}  // namespace velora_crm_lib
