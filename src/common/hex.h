#pragma once
// Reading hexadecimal digits, as in percent-escapes and \uXXXX escapes.

namespace velora_crm_lib {

// The value of an ASCII hex digit (either case), or -1 for any other character.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace velora_crm_lib
