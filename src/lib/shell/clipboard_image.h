#pragma once
// The picture on the desktop's clipboard, for the note editor's paste. The web engine hands a page's paste event
// no image that another program (a screenshot tool, an image viewer) put on the clipboard, so the page asks the
// shell for it.

#include <functional>
#include <optional>
#include <string>

namespace velora_crm_lib {

// "data:<type>;base64,<bytes>", or nothing when the clipboard holds no picture.
using clipboard_image_answer = std::function<void(std::optional<std::string> data_url)>;

// Main thread only. Asks the clipboard's owner without waiting for it; the answer comes once, later, on the
// main loop.
void read_clipboard_image(clipboard_image_answer answer);

}  // namespace velora_crm_lib
