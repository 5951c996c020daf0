#pragma once
// The menu-bar icon on Linux: a StatusNotifierItem on the session bus, its two-item menu exported through
// dbusmenu. With no tray host on the bus the item simply stays unseen; it registers as soon as a host's
// watcher appears.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace velora_crm_lib::tray {

struct rgba_image {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom
};

struct tray_actions {
  std::function<void()> toggle_window;  // a left click on the icon, and the menu's "Göster / Gizle"
  std::function<void()> quit;           // the menu's "Çıkış"
};

// The protocol's icon pixels: ARGB32 words in network byte order, that is A, R, G, B bytes for every pixel.
std::vector<std::uint8_t> argb32_network_order(const rgba_image& image);

inline constexpr const char* item_object_path = "/StatusNotifierItem";
inline constexpr const char* menu_object_path = "/MenuBar";

class status_notifier_item {
 public:
  // Copies the image. Fails only for an image that does not hold width * height RGBA pixels; a missing
  // session bus or tray host leaves an item that shows nothing.
  static result<std::unique_ptr<status_notifier_item>> create(std::string tooltip, const rgba_image& icon,
                                                              tray_actions actions);
  ~status_notifier_item();
  status_notifier_item(const status_notifier_item&) = delete;
  status_notifier_item& operator=(const status_notifier_item&) = delete;

  void set_tooltip(std::string text);
  const std::string& tooltip() const;

 private:
  struct state;
  explicit status_notifier_item(std::unique_ptr<state> s);
  std::unique_ptr<state> state_;
};

}  // namespace velora_crm_lib::tray
