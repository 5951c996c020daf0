/*
 * Checks the text folding, the loading of the share file and the read tools that answer from it.
 * The tests write paylasim.json into a scratch folder, or parse a share directly, and compare the
 * complete answer text of a tool. Where the code under test has a fast path or keeps results
 * between calls, a slow and simple form written here gives the expected value: plain folding
 * steps, std::string::find, or fresh_search. Generated input comes from fixed seeds, so a failure
 * repeats on the next run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "common/unicode_text.h"
#include "mcp/norm.h"
#include "mcp/read_tools.h"
#include "mcp/share_file.h"
#include "mcp_fixture.h"

namespace {

using nlohmann::json;
using velora_crm_lib::mcp::days_from_civil;
using velora_crm_lib::mcp::norm;
using velora_crm_lib::mcp::read_tool;

// The folder is JSON rather than text so that nullptr can stand for a note without one. Answers
// show the first ten characters of the time, so the default appears as 2025-01-05; fresh_search
// relies on that default.
json note(const std::string& title, const json& folder, const std::string& body,
          const std::string& updated = "2025-01-05T10:00:00.000Z") {
  return {{"baslik", title}, {"klasor", folder}, {"guncellendi", updated}, {"icerik", body}};
}

struct share_case {
  const char* label;
  const char* tool;
  // Arguments are kept as JSON because some rows pass a value of the wrong type, such as 5 for a
  // folder or the text "5" for days.
  json arguments;
  std::string text;
  bool is_error = false;
};

// All rows read the same share file, written once, so they must not depend on each other. The
// value of today is a day count as days_from_civil returns it; the default 0 is 1970-01-01 and
// serves the rows that ask for notes.
void run_cases(const json& share, const std::vector<share_case>& cases, std::int64_t today = 0) {
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", share.dump(2));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto reply = read_tool(dir.path(), c.tool, c.arguments, today);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(reply.is_error, c.is_error);
  }
}

TEST(McpNorm, FoldsWhiteSpaceCaseAndTurkishI) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"  \u0130stanbul  Notlar\u0131 ", "istanbul notlari"},
      {"I\u0307i\u0307\u0131\u0307",
       "iii\u0307"},  // each i + dot pair merges once; a dotless i keeps its dot
      {"\u0130\u0307", "i\u0307"},
      {"\u039f\u0394\u039f\u03a3 \u03a3\u039f", "\u03bf\u03b4\u03bf\u03c2 \u03c3\u03bf"},  // final sigma
      {"A\u00a0\u2003B\u3000\u0085C\tD\nE", "a b c d e"},
      {"\u00c7\u011e\u00d6\u015e\u00dc \u212a", "\u00e7\u011f\u00f6\u015f\u00fc k"},
      {"\U00010400x", "\U00010428x"},
      {"\u200b", "\u200b"},  // no white space
      {" \t ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(norm(c.in), c.out);
  }
}

// The table-driven fast path must agree with the plain steps over ICU on any mix of the tricky characters.
TEST(McpNorm, AgreesWithTheStepByStepForm) {
  const char* alphabet[] = {"a", "I", "i", "\u0130", "\u0131", "\u0307", "\u03a3", "\u03c3", "\u0391", "'",
                            ".", " ", "\u00a0", "\t", "\u015e", "\u00df", "\u01c5", "\U00010400", "\u2028",
                            "Z",
                            // long ASCII runs, so the sixteen-byte path meets every neighbour above
                            "Hello World ", "abcdefghIJKLMNOP", "  \n\n", "ii", "\x1f"};
  // This is the definition that the fast form is held to: collapse white space, lower the case,
  // merge i with a following dot, then turn the dotless i into i.
  auto reference = [](const std::string& text) {
    std::string lowered =
        velora_crm_lib::unicode::to_lower(velora_crm_lib::unicode::collapse_white_space(text));
    auto replace_all = [](std::string s, const std::string& from, const std::string& to) {
      // The search goes on behind the inserted text, so a replacement is never part of the next
      // match. An i with two dots therefore loses one of them and not both.
      for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
      return s;
    };
    // The order of the two replacements matters. Were the dotless i replaced first, a dotless i
    // with a dot above would turn into i plus dot and then merge to i, whereas norm keeps the dot.
    return replace_all(replace_all(lowered, "i\u0307", "i"), "\u0131", "i");
  };
  // The generator wraps around in unsigned 32-bit arithmetic, and the draws use its upper half,
  // because the low bits of such a generator repeat after short periods.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Between 0 and 23 pieces are joined, so the empty text is covered too.
    const int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 24;
    for (int i = 0; i < length; ++i)
      text += alphabet[((seed = seed * 1103515245 + 12345) >> 16) % std::size(alphabet)];
    // The first mismatch ends the test and prints the text, instead of reporting thousands of
    // rounds.
    ASSERT_EQ(norm(text), reference(text)) << text;
  }
}

// The sixteen-at-a-time scan must find what a plain search finds, at every offset near the block edges.
TEST(McpNorm, FindFormAgreesWithAPlainSearch) {
  const char* alphabet[] = {"a", "b", "ab", "ba", " ", "\u00e7", "\u011f", "i"};
  std::uint32_t seed = 5;
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    const int length = static_cast<int>(next() % 48);
    // The text draws from the first five pieces alone, while the key below draws from all eight. A
    // key with one of the two non-ASCII letters or an i therefore cannot occur, and both searches
    // must report that nothing was found.
    for (int i = 0; i < length; ++i) text += alphabet[next() % 5];
    std::string key;
    // A key has one to five pieces and is never empty. Texts reach 47 pieces of one or two bytes,
    // enough to span several blocks of sixteen.
    const int key_length = 1 + static_cast<int>(next() % 5);
    for (int i = 0; i < key_length; ++i) key += alphabet[next() % std::size(alphabet)];
    ASSERT_EQ(velora_crm_lib::mcp::find_form(text, key), text.find(key)) << text << " / " << key;
  }
}

TEST(McpShareFile, UnreadableAndMalformedFilesGiveTheTexts) {
  // Two answers are told apart in the table: a file that is missing, is a folder or is not UTF-8
  // counts as not sharing, while readable text that is not one complete JSON value is taken for a
  // file in the middle of a rewrite, with the advice to try again.
  const std::string not_sharing = velora_crm_lib::mcp::not_sharing_text;
  EXPECT_EQ(not_sharing.size(), 210u);
  const std::string rewriting = "Velora is rewriting its share file; try again in a moment.";
  const struct {
    const char* label;
    // An empty optional means that no file is written, which is not the same case as an empty
    // file: the first gives the not-sharing text, the second the rewriting one.
    std::optional<std::string> content;
    // Members of the wrong type read as absent, and the note itself still counts. The line "-
    // (updated )" is what remains of it: an empty title and an empty date.
    std::string text;
    bool is_error;
  } cases[] = {
      {"missing", std::nullopt, not_sharing, true},
      {"not UTF-8", "{\"notlar\":[{\"baslik\":\"\xFF\"}]}", not_sharing, true},
      {"not JSON", "{\"notlar\":[", rewriting, true},
      {"empty", "", rewriting, true},
      {"text after the value", "{} {}", rewriting, true},
      {"top-level array", "[]", "No notes yet.", false},
      {"JSON white space around", " \n{\"notlar\":[]}\n\t", "No notes yet.", false},
      {"wrong member types", R"({"notlar":{"baslik":"x"},"domainler":"y"})", "No notes yet.", false},
      {"note of the wrong type", R"({"notlar":[5]})", "1 note(s):\n-  (updated )", false},
      {"members of the wrong type", R"({"notlar":[{"baslik":7,"klasor":null,"guncellendi":["x"]}]})",
       "1 note(s):\n-  (updated )", false},
      {"lone surrogates read as U+FFFD", R"({"notlar":[{"baslik":"a\ud800b\udc00c\\ud800\ud83d\ude00"}]})",
       "1 note(s):\n- a\uFFFDb\uFFFDc\\ud800\U0001F600 (updated )", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mcp_test::scratch_dir dir;
    if (c.content) mcp_test::write_text(dir.path() / "paylasim.json", *c.content);
    const auto reply = read_tool(dir.path(), "list_notes", json::object(), 0);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(reply.is_error, c.is_error);
  }
  mcp_test::scratch_dir dir;
  // A folder under the name of the share file can be found but not read as a file, and must give
  // the same answer as a missing one.
  std::filesystem::create_directory(dir.path() / "paylasim.json");
  EXPECT_EQ(read_tool(dir.path(), "list_notes", json::object(), 0).text, not_sharing);
}

// Only a regular file of at most 512 MiB is read. A FIFO, a link to a device or a larger file count as no
// share file, at once and unread, instead of stalling the server or filling its memory; the next request is
// served.
TEST(McpShareFile, OnlyARegularFileWithinTheLimitIsRead) {
  // The expected line is built through json and dumped, so the escaping of the text and the sorted
  // order of the members follow the library and need not be spelled out by hand.
  const std::string not_sharing =
      json({{"id", 1},
            {"jsonrpc", "2.0"},
            {"result",
             {{"content", {{{"text", velora_crm_lib::mcp::not_sharing_text}, {"type", "text"}}}},
              {"isError", true}}}})
          .dump() +
      "\n";
  const std::string pong = "{\"id\":2,\"jsonrpc\":\"2.0\",\"result\":{}}\n";
  const struct {
    const char* label;
    // Each function puts something unreadable in the place of the share file. Opening a FIFO
    // without a writer blocks by default, and /dev/zero never comes to an end, so a server that
    // simply opened and read them would hang or fill its memory.
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"one byte over 512 MiB",
       [](const std::filesystem::path& p) {
         // The file has to exist before it can be resized; growing it afterwards gives the size
         // without writing data.
         mcp_test::write_text(p, "");
         std::filesystem::resize_file(p, (std::uintmax_t{512} << 20) + 1);  // sparse: takes no disk space
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mcp_test::scratch_dir dir;
    c.make(dir.path() / "paylasim.json");
    // The server runs in a child with 1 GiB of address space and 20 seconds of processor time, so
    // a stall ends after 200 seconds on the clock and shows as a bad wait status. The ping on the
    // second line checks that it still serves requests.
    const auto run = mcp_test::run_server(
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_notes"}})"
        "\n"
        R"({"jsonrpc":"2.0","id":2,"method":"ping"})"
        "\n",
        dir.path(), std::size_t{1} << 30, 20);
    EXPECT_TRUE(run.exited_with(0)) << "wait status " << run.wait_status;
    EXPECT_EQ(run.output, not_sharing + pong);
    EXPECT_EQ(run.error_output, "");
  }
}

// The last file read is kept while it stays the same, and read again after any change: one renamed into its
// place, a rewrite of another size, a rewrite of the same size with another time, and a new file with the old
// one's size and times.
TEST(McpShareFile, KeptWhileUnchangedAndReadAgainAfterAnyChange) {
  mcp_test::scratch_dir dir;
  const auto file = dir.path() / "paylasim.json";
  const auto share_titled = [](const std::string& title) {
    return json({{"notlar", {note(title, nullptr, "x")}}}).dump();
  };
  const auto modified = [](const std::filesystem::path& p) {
    // The time is taken with its nanoseconds, so that it can be put back exactly on another file.
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mtim;
  };
  const auto set_modified = [](const std::filesystem::path& p, timespec t) {
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  };
  mcp_test::write_text(file, share_titled("A0"));
  const auto first = velora_crm_lib::mcp::load_share(dir.path());
  ASSERT_TRUE(first);
  EXPECT_EQ(velora_crm_lib::mcp::load_share(dir.path()).value(), first.value());

  // The rows run in order and build on one another: each change starts from the file that the row
  // before it left behind, and each gives the note a title not used before, so a stale answer
  // shows at once.
  const struct {
    const char* label;
    std::string title;
    std::function<void()> change;
  } cases[] = {
      {"renamed into its place", "A1",
       [&] {
         // The new content is written beside the file and then renamed over it, so the path leads
         // to another file without ever being empty or missing.
         mcp_test::write_text(dir.path() / "new.json", share_titled("A1"));
         std::filesystem::rename(dir.path() / "new.json", file);
       }},
      {"rewritten with another size", "Longer", [&] { mcp_test::write_text(file, share_titled("Longer")); }},
      {"rewritten with the same size and an earlier time", "Later",
       [&] {
         timespec t = modified(file);
         mcp_test::write_text(file, share_titled("Later"));
         t.tv_sec -= 1;
         set_modified(file, t);
       }},
      {"made anew with the same size and times", "Again",
       [&] {
         // The time is read before the old file is removed and set on the new one. As "Later" and
         // "Again" have five letters each, size and modification time are the same as before, and
         // the reader has to notice by something else that this is another file.
         const timespec t = modified(file);
         std::filesystem::remove(file);
         mcp_test::write_text(file, share_titled("Again"));
         set_modified(file, t);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    c.change();
    EXPECT_EQ(read_tool(dir.path(), "list_notes", json::object(), 0).text,
              "1 note(s):\n- " + c.title + " (updated 2025-01-05)");
    const auto again = velora_crm_lib::mcp::load_share(dir.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(velora_crm_lib::mcp::load_share(dir.path()).value(), again.value());
  }
  // Removing the file must also end the use of what was kept: the answer is the not-sharing text
  // and not the last list.
  std::filesystem::remove(file);
  EXPECT_EQ(read_tool(dir.path(), "list_notes", json::object(), 0).text,
            velora_crm_lib::mcp::not_sharing_text);
}

TEST(McpShareFile, HugeShareFileIsReadWhole) {
  json notes = json::array();
  // One MiB of the same letter; twenty such bodies and the last one make a share file of more than
  // 20 MiB. The last note holds the sole match, so a file cut short anywhere would lose it.
  const std::string body(1 << 20, 'x');
  for (int i = 0; i < 20; ++i)
    notes.push_back(note("N" + std::to_string(i), nullptr, body + std::to_string(i)));
  notes.push_back(note("Last", nullptr, body + " needle"));
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", json({{"notlar", notes}}).dump());
  const auto reply = read_tool(dir.path(), "search_notes", {{"query", "NEEDLE"}}, 0);
  // The snippet starts 50 characters before the match, deep inside the body, hence the ellipsis at
  // its front. There is none at the end, since the body ends with the match.
  EXPECT_TRUE(reply.text.starts_with("1 match(es):\n- Last (updated 2025-01-05)\n  \u2026xxx"))
      << reply.text.substr(0, 60);
  EXPECT_TRUE(reply.text.ends_with("x needle"));
}

TEST(McpReadTools, ListNotes) {
  // Four folders cover the matching rule: a nested one, the same last part in lower case, none at
  // all, and the parent by itself.
  json notes = json::array({note("A", "Projeler / \u0130\u015f", "a"), note("B", "i\u015f", "b"),
                            note("C", "", "c", "2025-02"), note("D", "Projeler", "d")});
  const std::string all =
      "4 note(s):\n- A \u2014 Projeler / \u0130\u015f (updated 2025-01-05)\n- B \u2014 i\u015f (updated "
      "2025-01-05)\n- C (updated 2025-02)\n- D \u2014 Projeler (updated 2025-01-05)";
  // A folder is compared by its last part after folding. The spaced capital query folds to the
  // last part of A and B, while "projeler" finds D but not A, whose last part is another one. An
  // answer without a match repeats the folder as it was typed, leading space included.
  run_cases(
      {{"notlar", notes}},
      {
          {"all", "list_notes", json::object(), all},
          {"last folder part, folded",
           "list_notes",
           {{"folder", "  \u0130\u015e  "}},
           "2 note(s):\n- A \u2014 Projeler / \u0130\u015f (updated 2025-01-05)\n- B \u2014 i\u015f (updated "
           "2025-01-05)"},
          {"parent only",
           "list_notes",
           {{"folder", "projeler"}},
           "1 note(s):\n- D \u2014 Projeler (updated 2025-01-05)"},
          {"no such folder",
           "list_notes",
           {{"folder", " Ar\u015fiv"}},
           "No notes in folder \" Ar\u015fiv\"."},
          {"non-text folder is absent", "list_notes", {{"folder", 5}}, all},
      });
  run_cases(
      {{"notlar", json::array()}},
      {{"empty", "list_notes", json::object(), "No notes yet."},
       {"empty, folder", "list_notes", {{"folder", "Ar\u015fiv"}}, "No notes in folder \"Ar\u015fiv\"."}});
  json many = json::array();
  for (int i = 0; i < 301; ++i) many.push_back(note("n" + std::to_string(i), nullptr, ""));
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", json({{"notlar", many}}).dump());
  const std::string text = read_tool(dir.path(), "list_notes", json::object(), 0).text;
  EXPECT_TRUE(text.starts_with("301 note(s):\n- n0 (updated 2025-01-05)\n"));
  // The header counts all 301 notes, but the list stops after 300. The header and 300 entries are
  // 301 lines, hence 300 line feeds, and the last entry is n299.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 300);
  EXPECT_TRUE(text.ends_with("- n299 (updated 2025-01-05)"));
}

TEST(McpReadTools, SearchNotes) {
  // The match is at character 30, less than 50 from the start, so the snippet begins with the body
  // and has no ellipsis in front. It ends 70 characters after the match: 30 letters a, the word,
  // 70 letters b, then an ellipsis because the body is 500 long.
  const std::string long_body = std::string(30, 'a') + "HEDEF" + std::string(465, 'b');
  // The match is at character 101, so the snippet starts at 51: 49 letters c and the space. The 70
  // characters after the word are a space and 69 letters d, and both ends get an ellipsis.
  const std::string far_body = std::string(100, 'c') + " hedef " + std::string(100, 'd');
  json notes = json::array({note("\u0130stanbul", nullptr, "no match here"),
                            note("Gezi", "Seyahat", "istanbul  trip"), note("Uzun", nullptr, long_body),
                            note("Orta", nullptr, far_body), note("Bo\u015f", nullptr, "x hedef")});
  // In the first row the first note matches by its title alone and so has no snippet line, while
  // the second matches in its body, which is shown with its double space collapsed.
  run_cases(
      {{"notlar", notes}},
      {
          {"title or body, folded",
           "search_notes",
           {{"query", "\u0131STANBUL"}},
           "2 match(es):\n- \u0130stanbul (updated 2025-01-05)\n- Gezi \u2014 Seyahat (updated 2025-01-05)\n "
           " istanbul "
           "trip"},
          {"hit 30 characters in",
           "search_notes",
           {{"query", "hedef"}},
           "3 match(es):\n- Uzun (updated 2025-01-05)\n  " + std::string(30, 'a') + "HEDEF" +
               std::string(70, 'b') + "\u2026\n- Orta (updated 2025-01-05)\n  \u2026" + std::string(49, 'c') +
               " hedef " + std::string(69, 'd') + "\u2026\n- Bo\u015f (updated 2025-01-05)\n  x hedef"},
          {"no match", "search_notes", {{"query", " Yok "}}, "No notes match \" Yok \"."},
          {"blank query", "search_notes", {{"query", " \t"}}, "query is required", true},
          {"missing query", "search_notes", json::object(), "query is required", true},
      });
  json many = json::array();
  for (int i = 0; i < 31; ++i) many.push_back(note("hit" + std::to_string(i), nullptr, ""));
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", json({{"notlar", many}}).dump());
  const std::string text = read_tool(dir.path(), "search_notes", {{"query", "HIT"}}, 0).text;
  // The search stops at 30 hits and the header gives that number, not the 31 notes that match.
  // list_notes differs here, as its header counts them all.
  EXPECT_TRUE(text.starts_with("30 match(es):\n"));
  EXPECT_TRUE(text.ends_with("- hit29 (updated 2025-01-05)"));
}

// A query that ends exactly where a body or a title ends is found: the last byte pair and the last 8-byte
// window of a text count as much as the others, and so does a query as long as the text. Fillers move the
// end across the 16-byte blocks the search steps by; the last word ends in a character of two bytes.
TEST(McpReadTools, SearchFindsAQueryEndingWhereTheTextEnds) {
  const struct {
    std::string query;
    std::string ending;  // the end of the text, as written
  } words[] = {
      {"r", "r"},
      {"er", "er"},
      {"hedefler", "hedefler"},
      {"HEDEFLERIM", "hedeflerim"},
      {"TOPLANTI NOTLARI", "Toplant\u0131 Notlar\u0131"},
  };
  // The fillers lie on both sides of 8, 16 and 32 bytes. They stay below 50 characters, so every
  // snippet starts at the beginning of the body and the expected text needs no ellipsis.
  for (const std::size_t filler : {0, 1, 7, 8, 9, 15, 16, 17, 31, 40}) {
    for (const auto& word : words) {
      const std::string text = std::string(filler, 'x') + word.ending;
      SCOPED_TRACE(text);
      // The same text is the body of one note and the title of the other, so a single query checks
      // both searches. The empty body of the second keeps its hit free of a snippet.
      const json notes = json::array({note("n", nullptr, text), note(text, nullptr, "")});
      const auto share = velora_crm_lib::mcp::parse_share(json({{"notlar", notes}}).dump());
      ASSERT_TRUE(share);
      // The share is parsed from a string and passed on directly, which leaves files, and the
      // keeping of the last file read, out of this test.
      const auto reply =
          velora_crm_lib::mcp::read_tool_on(share.value(), "search_notes", {{"query", word.query}}, 0);
      EXPECT_EQ(reply.text, "2 match(es):\n- n (updated 2025-01-05)\n  " + text + "\n- " + text +
                                " (updated 2025-01-05)");
    }
  }
}

std::u32string code_points(const std::string& text) {
  std::u32string out;
  // The loop has no step of its own: next_code_point moves the position past the character it
  // returns.
  for (std::size_t pos = 0; pos < text.size();) out += velora_crm_lib::unicode::next_code_point(text, pos);
  return out;
}

std::string utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) velora_crm_lib::unicode::append_utf8(out, c);
  return out;
}

// search_notes step by step from nothing kept: every title and body folded afresh, the snippet cut from the
// whole collapsed body. The notes have no folder.
std::string fresh_search(const json& notes, const std::string& query) {
  // The query is folded by the same norm as the texts, so this function checks how kept forms and
  // snippets are used, not the folding itself; the McpNorm tests do that.
  const std::string key = norm(query);
  std::vector<std::string> hits;
  for (const json& n : notes) {
    // The limit is checked before a note is looked at, so the 30 hits are the first ones in file
    // order.
    if (hits.size() == 30) break;
    const std::string title = n["baslik"];
    const std::string body = n["icerik"];
    // The body is searched even when the title matches, because a match in the body decides
    // whether a snippet is shown.
    const bool in_body = norm(body).find(key) != std::string::npos;
    if (!in_body && norm(title).find(key) == std::string::npos) continue;
    // The date is fixed, so the notes passed in must carry the default time of note().
    std::string hit = "- " + title + " (updated 2025-01-05)";
    if (in_body) {
      const std::u32string c = code_points(velora_crm_lib::unicode::collapse_white_space(body));
      const std::u32string n_form = code_points(norm(body));
      const std::u32string q = code_points(key);
      // The position is counted in characters of the folded form but used below on the collapsed
      // body, where a merged dot still takes a place. In the note with sixty dotted i the word is
      // at 61 in the form and at 121 in the body. The window from 11 to 136 still contains it.
      const std::size_t found = n_form.find(q);
      const std::size_t p = found == std::u32string::npos ? 0 : found;
      // The subtraction is guarded because the values are unsigned: a match before character 50
      // starts the window at 0. Both ends are then held within the body, and the end never falls
      // before the start.
      std::size_t start = std::min(p >= 50 ? p - 50 : 0, c.size());
      std::size_t end = std::max(std::min(p + q.size() + 70, c.size()), start);
      std::string text = utf8(std::u32string_view(c).substr(start, end - start));
      // If the window holds nothing visible, the first 120 characters are shown in its place. The
      // ellipses below still follow the limits of the first window.
      if (velora_crm_lib::unicode::is_blank(text)) text = utf8(std::u32string_view(c).substr(0, 120));
      hit += "\n  " + std::string(start > 0 ? "\u2026" : "") + text + (end < c.size() ? "\u2026" : "");
    }
    hits.push_back(hit);
  }
  if (hits.empty()) return "No notes match \"" + query + "\".";
  std::string text = std::to_string(hits.size()) + " match(es):";
  for (const std::string& hit : hits) text += "\n" + hit;
  return text;
}

// The kept forms and the snippet that reads only what it shows must give what folding everything afresh
// gives: around the Turkish dotted and dotless i (where a dot above merges away and the positions in the
// form run ahead of the body), white-space runs, hits at both ends of a body and past the 30 hits.
TEST(McpReadTools, SearchFromKeptFormsAgreesWithAFreshFold) {
  std::string merged;  // sixty dotted i written as i + U+0307: sixty characters fewer in the form
  for (int i = 0; i < 60; ++i) merged += "i\u0307";
  json notes = json::array({
      note("\u0130stanbul Notlar\u0131", nullptr, "ba\u015fl\u0131kta var"),
      note("Gezi", nullptr, "  \u0130STANBUL'da  \u0131l\u0131k  bir  g\u00fcn\n\n I\u015eIK  "),
      note("Birle\u015fik", nullptr, merged + " hedef " + std::string(200, 'y')),
      note("Ba\u015fta", nullptr, "hedef " + std::string(300, 'z')),
      note("Sonda", nullptr, std::string(300, 'w') + "\u3000\u00a0 hedef"),
      note("K\u0131sa", nullptr, "\u0130\u0307\u0131\u0307 hedef \u03a3\u039f\u03a3"),
      note("Bo\u015f", nullptr, " \t\n"),
      note("hedef ba\u015fl\u0131kta", nullptr, std::string(60, 'x')),
  });
  // Of these forty notes 27 contain "liste": the 20 with an even number by title, and 7 of the
  // others by body. With the query "i" five of the notes above match as well, which makes 32 and
  // takes the search past its limit of 30.
  for (int i = 0; i < 40; ++i)
    notes.push_back(
        note(i % 2 == 0 ? "Liste " + std::to_string(i) : "x", nullptr, i % 3 == 0 ? "liste maddesi" : ""));
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", json({{"notlar", notes}}).dump());
  for (const char* query :
       {"istanbul", "\u0130STANBUL", "\u0131l\u0131k", "isik", "hedef", "HEDEF Y", "i\u0307 hedef", "\u0307",
        "\u03c3\u03bf\u03c2", "liste", "i", "yok burada", "  bir   g\u00fcn "}) {
    SCOPED_TRACE(query);
    // The expected text is worked out once and must hold for both calls, so what the first call
    // keeps cannot change the second answer.
    const std::string expected = fresh_search(notes, query);
    for (int call = 0; call < 2; ++call)  // the first call folds, the second answers from what was kept
      EXPECT_EQ(read_tool(dir.path(), "search_notes", {{"query", query}}, 0).text, expected);
  }
}

// Bodies made of the same few words, so every byte pair is in every body: a key of several words is found in
// just the bodies that hold them in its order, however long the key, and a body that holds them is never
// passed over.
TEST(McpReadTools, SearchOfCommonWordsFindsEveryBodyThatHoldsThem) {
  const char* const words[] = {"fatura", "toplant\u0131", "\u0130stanbul", "m\u00fc\u015fteri", "ve", "SEO"};
  std::uint32_t seed = 7;
  json notes = json::array();
  for (int n = 0; n < 300; ++n) {
    std::string body;
    for (int w = 0; w < 40; ++w) {
      seed = seed * 1103515245u + 12345u;
      body += words[(seed >> 16) % std::size(words)];
      // After every seventh word comes a line break with a dash instead of a space. Words on
      // either side of it are not neighbours in the folded text, so a key of plain words must not
      // match across it, while the query "SEO - fatura" needs exactly that spot.
      body += w % 7 == 6 ? "\n- " : " ";
    }
    notes.push_back(note("n" + std::to_string(n), nullptr, body));
  }
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", json({{"notlar", notes}}).dump());
  // Longer than the windows a key is looked up by: twenty-odd words of one body, as they stand and with one
  // word changed.
  const std::string body = notes[150]["icerik"];
  // The start is moved to just behind a space, so the query begins at a whole word. Its end is the
  // last space within 160 bytes of that start, which also keeps a character of two bytes from
  // being cut.
  const std::size_t from = body.find(' ', 10) + 1;
  const std::string long_query = body.substr(from, body.rfind(' ', from + 160) - from);
  // The extra letters go in front of the word after the first space from byte 80 on, in the middle
  // of the query. None of the words contains an x, so no body can match, although nearly all parts
  // of the changed query do occur in note 150.
  const std::size_t word = long_query.find(' ', 80) + 1;
  const std::string changed = long_query.substr(0, word) + "xy" + long_query.substr(word);
  for (const std::string& query : std::vector<std::string>{
           long_query, changed, "fatura toplant\u0131 fatura toplant\u0131", "ve seo ve seo ve",
           "istanbul m\u00fc\u015fteri ve fatura", "SEO - fatura", "toplant\u0131 istanbul SEO", "ve fatura",
           "seo ve", "ve  seo", "fatura fatura fatura fatura",
           "m\u00fc\u015fteri m\u00fc\u015fteri m\u00fc\u015fteri m\u00fc\u015fteri m\u00fc\u015fteri"}) {
    SCOPED_TRACE(query);
    // Common queries may match more than 30 of the 300 notes; the expected text applies the same
    // limit, so the order of the hits is compared as well.
    const std::string expected = fresh_search(notes, query);
    for (int call = 0; call < 2; ++call)
      EXPECT_EQ(read_tool(dir.path(), "search_notes", {{"query", query}}, 0).text, expected);
  }
}

TEST(McpReadTools, ReadNote) {
  json notes = json::array({note("Projeler 2025", "\u0130\u015f / Plan", "# G\u00f6vde\n- [ ] a"),
                            note("Eski projeler", nullptr, "eski", "2024"),
                            note("Toplant\u0131 Notlar\u0131", nullptr, "t")});
  // A title must match as a whole after folding, which is why "projeler" finds nothing and leads
  // to suggestions. These work in both directions: titles that contain the query, and titles that
  // the query contains. Suggestions come in file order and the answer stays an error. A note that
  // is found keeps the line breaks of its body.
  run_cases({{"notlar", notes}},
            {
                {"found with folder",
                 "read_note",
                 {{"title", "projeler  2025"}},
                 "# Projeler 2025\nFolder: \u0130\u015f / Plan \u00b7 Updated: 2025-01-05\n\n# G\u00f6vde\n- "
                 "[ ] a"},
                {"found without folder",
                 "read_note",
                 {{"title", "eski projeler"}},
                 "# Eski projeler\nUpdated: 2024\n\neski"},
                {"Turkish i folded",
                 "read_note",
                 {{"title", "toplanti notlari"}},
                 "# Toplant\u0131 Notlar\u0131\nUpdated: 2025-01-05\n\nt"},
                {"suggestions",
                 "read_note",
                 {{"title", "projeler"}},
                 "No note titled \"projeler\". Did you mean: Projeler 2025, Eski projeler?",
                 true},
                {"title containing the shared title",
                 "read_note",
                 {{"title", "Eski projeler ve dahas\u0131"}},
                 "No note titled \"Eski projeler ve dahas\u0131\". Did you mean: Eski projeler?",
                 true},
                {"nothing like it", "read_note", {{"title", "zzz"}}, "No note titled \"zzz\".", true},
                {"blank title", "read_note", {{"title", "  "}}, "title is required", true},
            });
}

TEST(McpReadTools, UpcomingRenewals) {
  // The day is passed in, so the day counts below do not depend on the clock.
  const std::int64_t today = days_from_civil(2025, 2, 17);
  // The expected lists show how dates are read. "2025-02-22T00:00" counts by its date part, and
  // "+2025-2-17", ten characters long, counts as today, while the shorter "2025-3-1" is left out.
  // A foreign character among the digits, a number instead of a text, and an entry that is no
  // object are passed over without an error. An empty provider name gives the bare word Mail.
  json domains = json::array({
      {{"ad", "alpha"},
       {"kurulus", "Registrar A"},
       {"domain_bitis", "2025-03-01"},
       {"mail", ""},
       {"mail_bitis", "2025-02-14"},
       {"hosting_bitis", "2025-3-1"}},
      {{"ad", "beta"},
       {"domain_bitis", "2025-02-22T00:00"},
       {"hosting", "H"},
       {"hosting_bitis", "2025-02-22"},
       {"mail_bitis", "2035-02-22"}},
      {{"ad", "gamma"},
       {"domain_bitis", "2025-02-22"},
       {"hosting_bitis", "+2025-2-17"},
       {"mail_bitis", "1999-01-01"}},
      {{"ad", "bad"},
       {"domain_bitis", "2025-02-1\u00e7"},
       {"hosting_bitis", "2025-02-x1"},
       {"mail_bitis", 20250222}},
      "not an object",
  });
  // A renewal due today counts as 0 days ahead and not as overdue.
  const std::string day0 = "- gamma \u2014 Hosting \u2014 +2025-2-17 (in 0 day(s))";
  // Entries are sorted by date, the oldest first, and overdue ones are listed however old they
  // are. From 1999-01-01 to 2025-01-01 are 9497 days, and 47 more lead to 17 February, together
  // 9544.
  const std::string overdue =
      "- gamma \u2014 Mail \u2014 1999-01-01 (9544 day(s) OVERDUE)\n"
      "- alpha \u2014 Mail \u2014 2025-02-14 (3 day(s) OVERDUE)\n" +
      day0;
  // These three share a date and keep the order of the file: beta before gamma, and within beta
  // the domain before the hosting.
  const std::string five =
      "- beta \u2014 Domain \u2014 2025-02-22T00:00 (in 5 day(s))\n"
      "- beta \u2014 Hosting \u00b7 H \u2014 2025-02-22 (in 5 day(s))\n"
      "- gamma \u2014 Domain \u2014 2025-02-22 (in 5 day(s))";
  const std::string twelve = "- alpha \u2014 Domain \u00b7 Registrar A \u2014 2025-03-01 (in 12 day(s))";
  // An integer is held between 1 and 3650, so 0 and -5 look one day ahead and 99999 looks 3650. A
  // value of another type falls back to 30, and that includes 10.0, which JSON reads as a
  // floating-point number. The seven entries are the three due by today, the three in 5 days and
  // the one in 12.
  run_cases(
      {{"domainler", domains}},
      {
          {"default 30 days", "upcoming_renewals", json::object(),
           "7 renewal(s) within 30 day(s):\n" + overdue + "\n" + five + "\n" + twelve},
          {"days 0 looks one day ahead",
           "upcoming_renewals",
           {{"days", 0}},
           "3 renewal(s) within 1 day(s):\n" + overdue},
          {"negative days", "upcoming_renewals", {{"days", -5}}, "3 renewal(s) within 1 day(s):\n" + overdue},
          {"text days",
           "upcoming_renewals",
           {{"days", "5"}},
           "7 renewal(s) within 30 day(s):\n" + overdue + "\n" + five + "\n" + twelve},
          {"fraction days",
           "upcoming_renewals",
           {{"days", 10.0}},
           "7 renewal(s) within 30 day(s):\n" + overdue + "\n" + five + "\n" + twelve},
          {"exact days",
           "upcoming_renewals",
           {{"days", 5}},
           "6 renewal(s) within 5 day(s):\n" + overdue + "\n" + five},
          {"large days",
           "upcoming_renewals",
           {{"days", 99999}},
           "7 renewal(s) within 3650 day(s):\n" + overdue + "\n" + five + "\n" + twelve},
      },
      today);
  // 3652 days lies beyond 3650: the large-days case above must leave it out.
  run_cases({{"domainler", json::array()}},
            {{"nothing", "upcoming_renewals", json::object(), "Nothing due in the next 30 day(s)."}}, today);
  // A share file whose top level is an array holds no domains and gives the ordinary empty answer
  // instead of an error.
  run_cases(json::array(),
            {{"top-level array", "upcoming_renewals", json::object(), "Nothing due in the next 30 day(s)."}},
            today);
}

TEST(McpReadTools, DaysFromCivil) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  // Thirty years of 365 days are 10950, seven leap days lead to 2000-01-01, and January and the 29
  // days of February add 60. The date lies right after the leap day of a year divisible by 400.
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  EXPECT_EQ(days_from_civil(2024, 2, 29) + 1, days_from_civil(2024, 3, 1));
  // A year below zero covers the case where integer division in C++ rounds towards zero, which
  // puts a count off by a whole period unless negative years are handled separately.
  EXPECT_EQ(days_from_civil(-4800, 3, 1), -2472632);
}

}  // namespace
