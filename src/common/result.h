#pragma once
// A value or a plain-text error: the only shape that crosses the command bridge and the tool server's
// handlers.

#include <string>
#include <utility>
#include <variant>

namespace velora_crm_lib {

struct error_text {
  std::string text;
};

inline error_text make_error(std::string text) { return error_text{std::move(text)}; }

template <typename T>
class result {
 public:
  result(T value)
      : state_(std::move(value)) {
  }  // NOLINT(google-explicit-constructor): errors-as-values reads best implicit
  result(error_text error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const std::string& error() const { return std::get<error_text>(state_).text; }

 private:
  std::variant<T, error_text> state_;
};

// For operations that give nothing back but may fail.
struct unit {};
using status = result<unit>;
inline status ok_status() { return unit{}; }

}  // namespace velora_crm_lib
