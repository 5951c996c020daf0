#pragma once
// How the web engine paints the page. Its GPU painting runs, on a machine without a GPU, on Mesa's software
// rasteriser: the first frames of the window wait for it some hundreds of ms (compiling shaders, the first start
// longer) while the page is idle, and every process holds more memory. Its CPU painting draws the same frames in a
// fraction of that. A machine whose DRM folder holds no render node has no GPU the engine could use.

#include <string>

namespace velora_crm_lib {

// The engine's own switch for CPU painting; a value the user set is kept.
inline constexpr const char* cpu_painting_variable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// Whether the DRM folder (/dev/dri) holds no render node (renderD<n>); a folder that is not there holds none.
bool lacks_render_node(const std::string& dri_folder);

// Asks the engine for CPU painting when the machine lacks a render node. Called before any thread or web context
// exists: the engine's processes take the environment when they start, and the environment is not safe to change
// while other threads read it.
void choose_page_painting(const std::string& dri_folder = "/dev/dri");

}  // namespace velora_crm_lib
