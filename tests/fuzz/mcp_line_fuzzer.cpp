// Any input line: the server never crashes, never writes to standard error, and answers with at most one line
// that is valid UTF-8 JSON.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/unicode_text.h"
#include "fuzz_support.h"
#include "mcp/server.h"

namespace {

velora_crm_lib::mcp::server_settings& settings() {
  static velora_crm_lib::mcp::server_settings s = [] {
    // A sharing data folder whose inbox writes go nowhere, so the write tools run their whole path without
    // filling the disk: written items are "taken" at once.
    static velora_crm_lib::mcp::system_seam seam = velora_crm_lib::mcp::real_system();
    seam.write_file = [](const std::filesystem::path&, std::string_view) {
      return velora_crm_lib::ok_status();
    };
    seam.rename_no_replace = [](const std::filesystem::path&, const std::filesystem::path&) { return 0; };
    seam.sleep = [](std::chrono::milliseconds) {};
    std::string pattern = (std::filesystem::temp_directory_path() / "velora-fuzz-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(dir / "gelen" / "hatali");
    std::ofstream(dir / "paylasim.json")
        << R"({"notlar":[{"baslik":"\u0130stanbul Notlar\u0131","klasor":"A / B","guncellendi":"2025-01-05T10:00:00.000Z",)"
           R"("icerik":"- [ ] S\u00fct al\n\u03a3\u039f\u03a3 ok"},{"baslik":"x"}],"domainler":[{"ad":"a","domain_bitis":"2025-03-01",)"
           R"("hosting_bitis":"-9-99-999","mail_bitis":"2025-02-1\u00e7"}]})";
    velora_crm_lib::mcp::server_settings out;
    out.data_dir = dir;
    out.wait_ms = 0;
    out.system = &seam;
    return out;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  velora_crm_lib::mcp::line_outcome outcome;
  {
    fuzz_support::stderr_watch watch;
    outcome = velora_crm_lib::mcp::handle_line(line, settings());
  }
  if (outcome.stop && velora_crm_lib::unicode::valid_utf8(line)) std::abort();
  if (!outcome.reply) return 0;
  const std::string& reply = *outcome.reply;
  if (reply.find('\n') != std::string::npos || reply.find('\r') != std::string::npos) std::abort();
  if (!velora_crm_lib::unicode::valid_utf8(reply) || !nlohmann::json::accept(reply)) std::abort();
  return 0;
}
