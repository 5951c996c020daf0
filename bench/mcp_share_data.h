/*
 * Builds the whole share document in memory as one JSON tree and writes it out in a single step.
 * One generator state starts at a fixed value and is passed by reference through the notes in
 * turn, so equal note counts give equal contents and benchmark runs stay comparable.
 */
#pragma once
// Generates share files like the desktop app publishes: Turkish and English Markdown notes of a few hundred
// words.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace mcp_bench {

inline std::string note_body(std::uint32_t& seed, int words) {
  static const char* vocabulary[] = {"müşteri", "toplantı", "teklif", "sözleşme", "İstanbul", "ödeme",
                                     "fatura",  "hosting",  "domain", "yenileme", "the",      "client",
                                     "meeting", "proposal", "and",    "şirket",   "çalışma",  "görüşme",
                                     "ağustos", "ılık",     "Işık",   "project",  "deadline", "website",
                                     "bülten",  "öneri",    "SEO",    "e-posta",  "sunucu",   "yedek"};
  std::string body = "## Notlar\n\n";
  for (int i = 0; i < words; ++i) {
    // Unsigned arithmetic wraps at 32 bits by definition. The index below comes from the upper
    // half, since the low bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    body += vocabulary[(seed >> 16) % std::size(vocabulary)];
    // The line break wins where both cases meet: i = 16 starts a checkbox item, i = 8 adds a
    // comma, i = 152 fits both and breaks the line.
    body += (i % 17 == 16) ? "\n- [ ] " : (i % 9 == 8 ? ", " : " ");
  }
  return body;
}

// Writes paylasim.json with the given number of notes into dir and returns its size in bytes.
inline std::uintmax_t write_share_file(const std::filesystem::path& dir, int notes) {
  std::uint32_t seed = 2024;
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < notes; ++i) {
    // Bodies run from 150 to 349 words, and notes 0, 3, 6 and so on have a null folder.
    list.push_back({{"baslik", "Not " + std::to_string(i) + " Toplantı"},
                    {"klasor", i % 3 == 0 ? nlohmann::json(nullptr) : nlohmann::json("Müşteriler / Acme")},
                    {"guncellendi", "2026-01-09T15:30:00.000Z"},
                    {"icerik", note_body(seed, 150 + static_cast<int>(seed % 200))}});
  }
  nlohmann::json domains = nlohmann::json::array();
  for (int i = 0; i < 50; ++i) {
    domains.push_back({{"ad", "site" + std::to_string(i) + ".com.tr"},
                       {"kurulus", "Registrar"},
                       {"domain_bitis", "2026-0" + std::to_string(1 + i % 9) + "-15"}});
  }
  std::filesystem::create_directories(dir);
  const auto path = dir / "paylasim.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes it
  // before the size is read.
  std::ofstream(path) << nlohmann::json({{"guncelleme", "2026-01-10T09:00:00.000Z"},
                                         {"notlar", list},
                                         {"domainler", domains}})
                             .dump(2);
  return std::filesystem::file_size(path);
}

}  // namespace mcp_bench
