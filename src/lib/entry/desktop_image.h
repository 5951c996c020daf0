#pragma once
// The desktop module's bytes, carried in the executable's read-only data.

#include <span>

extern "C" const unsigned char velora_desktop_image_begin[];
extern "C" const unsigned char velora_desktop_image_end[];

namespace velora_crm_lib {

inline std::span<const unsigned char> desktop_image() {
  return {velora_desktop_image_begin, velora_desktop_image_end};
}

}  // namespace velora_crm_lib
