#include "common/os_error.h"

#include <cstring>
#include <string>

namespace velora_crm_lib {

std::string os_error_text(int error_number) {
  // The untranslated text: the page tells a missing file by it, and GTK has set the desktop's locale.
  if (const char* text = ::strerrordesc_np(error_number)) return text;
  return "Unknown error " + std::to_string(error_number);
}

std::string os_error_text(std::string_view what, std::string_view subject, int error_number) {
  std::string text(what);
  text += ' ';
  text += subject;
  text += ": ";
  text += os_error_text(error_number);
  return text;
}

}  // namespace velora_crm_lib
