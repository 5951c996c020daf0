#include "common/os_error.h"

#include <cstring>

namespace velora_crm_lib {

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in the buffer.
  return ::strerror_r(error_number, buffer, sizeof buffer);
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
