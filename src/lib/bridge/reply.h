#pragma once
// The one reply of a command call: a JSON value or a plain-text error, sent exactly once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "common/result.h"

namespace velora_crm_lib::bridge {

using reply_value = result<nlohmann::json>;

class reply_handle {
 public:
  using sink = std::function<void(reply_value)>;

  reply_handle() = default;
  explicit reply_handle(sink to) : sink_(std::move(to)) {}
  reply_handle(reply_handle&& other) noexcept : sink_(std::exchange(other.sink_, nullptr)) {}
  reply_handle& operator=(reply_handle&& other) noexcept;
  reply_handle(const reply_handle&) = delete;
  reply_handle& operator=(const reply_handle&) = delete;
  // A call dropped without an answer still settles the page's promise.
  ~reply_handle();

  void send(reply_value value);
  // From any thread: the reply is sent from the main loop, where the web view's reply object lives.
  void send_from_worker(reply_value value);

 private:
  sink sink_;
};

// A piece of a reply already written as JSON text (a part of a records file, a megabyte long), carried through the
// reply path unparsed and handed to the page as it is.
nlohmann::json json_text_value(std::vector<std::uint8_t> text);
// The text of such a piece; nullptr for any other value.
const std::vector<std::uint8_t>* json_text_of(const nlohmann::json& value);

// Runs `task` on the main loop's thread at its next iteration, whichever thread asks.
void run_on_main(std::function<void()> task);

}  // namespace velora_crm_lib::bridge
