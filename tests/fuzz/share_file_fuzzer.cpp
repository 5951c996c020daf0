// Any share file: every read tool answers with a text, never a crash and never anything on standard error.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "common/unicode_text.h"
#include "fuzz_support.h"
#include "mcp/read_tools.h"
#include "mcp/share_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::stderr_watch watch;
  auto share = velora_crm_lib::mcp::parse_share(std::string(reinterpret_cast<const char*>(data), size));
  if (!share) return 0;
  const nlohmann::json queries[] = {
      {{"folder", "b"}}, {{"query", "\u0131stanbul"}}, {{"query", "a"}}, {{"title", "x"}}, {{"days", 3650}}};
  const char* tools[] = {"list_notes", "search_notes", "search_notes", "read_note", "upcoming_renewals"};
  for (int i = 0; i < 5; ++i) {
    const auto reply = velora_crm_lib::mcp::read_tool_on(share.value(), tools[i], queries[i], 20000);
    if (!velora_crm_lib::unicode::valid_utf8(reply.text)) std::abort();
  }
  return 0;
}
