#pragma once
// The share file that the desktop app publishes (paylasim.json).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace velora_crm_lib::mcp {

inline constexpr const char* share_file_name = "paylasim.json";
inline constexpr const char* index_file_name = "dizin.json";

// The refusal given whenever the app is not sharing (no readable share file, or the write gate closed).
extern const std::string not_sharing_text;
extern const std::string rewriting_text;

// A member that is missing or not a JSON text reads as the empty text.
struct share_note {
  std::string_view title;
  std::string_view folder;
  std::string_view updated;
  std::string_view body;
};

struct share_domain {
  std::string_view name;
  std::string_view registrar;
  std::string_view domain_date;
  std::string_view hosting;
  std::string_view hosting_date;
  std::string_view mail;
  std::string_view mail_date;
};

// A record's text members: the share file's name for each and where it goes. Reading a record and keeping
// its texts both go by these lists, so a new member is one line here.
template <typename Record>
struct share_member {
  const char* key;
  std::string_view Record::*text;
};

inline constexpr share_member<share_note> share_note_members[] = {
    {"baslik", &share_note::title},
    {"klasor", &share_note::folder},
    {"guncellendi", &share_note::updated},
    {"icerik", &share_note::body},
};

inline constexpr share_member<share_domain> share_domain_members[] = {
    {"ad", &share_domain::name},
    {"kurulus", &share_domain::registrar},
    {"domain_bitis", &share_domain::domain_date},
    {"hosting", &share_domain::hosting},
    {"hosting_bitis", &share_domain::hosting_date},
    {"mail", &share_domain::mail},
    {"mail_bitis", &share_domain::mail_date},
};

// The comparison forms (norm) of every note's title and body, in note order, with two sketches of each body
// form: one of its byte pairs, and one of its 8-byte windows. A key with a pair or a window missing from a
// sketch cannot occur in that body. The windows tell apart bodies made of the same common words: a key of
// several such words is looked for only in the bodies that hold its words in its order.
struct folded_notes {
  static constexpr std::size_t sketch_words = 8;
  using pair_sketch = std::array<std::uint64_t, sketch_words>;
  static constexpr std::size_t window_bytes = 8;
  static constexpr std::size_t key_window_limit = 64;

  std::vector<std::string_view> titles;
  std::vector<std::string_view> bodies;
  std::vector<pair_sketch> sketches;
  std::string texts;  // the forms above point into it

  // Body i's window sketch: 2^window_shift[i] bits from word window_start[i] of window_words, between half a
  // bit and one bit per byte of the form and at least 64. Smaller sketches would pass fewer bodies over;
  // larger ones would add more to the kept forms than they save.
  std::vector<std::uint64_t> window_words;
  std::vector<std::size_t> window_start;
  std::vector<std::uint8_t> window_shift;

  static pair_sketch sketch_of(std::string_view form);
  // The hashes of the windows of a key (of at most key_window_limit of them, spread over it), repeats left
  // out; none for a key shorter than a window.
  static std::vector<std::uint64_t> window_hashes(std::string_view key);
  // False when body i cannot hold a key with these window hashes.
  bool windows_may_hold(std::size_t i, const std::vector<std::uint64_t>& key_windows) const;
};

// The texts above point into `texts`, which this value owns: the file's own text and its parsed document are
// let go once the members the tools read are taken out, so a kept file costs about its size.
struct share_file {
  std::vector<share_note> notes;
  std::vector<share_domain> domains;
  std::unique_ptr<char[]> texts;

  // The forms a search looks in: made by the first search of this file and kept with it, so a repeated search
  // folds nothing. The sketches that let a search pass bodies over come with the second search: the first
  // costs one fold of each note and no more (it looks at every body anyway), and a file searched once is
  // never sketched. `sketched` says whether this search may use them.
  struct search_forms {
    const folded_notes& forms;
    bool sketched;
  };
  search_forms forms_for_search() const;

 private:
  struct folded_slot {
    std::once_flag forms_once;
    std::once_flag sketches_once;
    std::atomic<unsigned> searches{0};
    folded_notes forms;
  };
  std::unique_ptr<folded_slot> folded_ = std::make_unique<folded_slot>();
};

// The largest share file read; a larger one counts as no share file at all.
inline constexpr std::size_t max_share_file_size = std::size_t{512} << 20;

// The parsed share file of the data folder, or the reply text for a missing, unreadable or invalid one. The
// last file read is kept and given again while its identity (device, inode, size, modification and change
// times) stays the same; any change reads it afresh, so every call answers from the file as it is then.
result<std::shared_ptr<const share_file>> load_share(const std::filesystem::path& data_dir);
// The same for a text already in memory (the fuzz target uses it); nothing is kept.
result<share_file> parse_share(std::string_view text);

// Lone UTF-16 surrogate escapes (\uD800 without its pair) make a strict parser reject the whole file; each
// one is replaced in place by \uFFFD, which has the same length.
void replace_lone_surrogate_escapes(std::string& json_text);

}  // namespace velora_crm_lib::mcp
