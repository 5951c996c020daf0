/*
 * Checks the asset table compiled into the program against the front-end build in dist/, and the
 * page server that answers requests from that table. The files on disk are the expected result:
 * their paths give the keys, and their bytes must equal what fetch returns after decompression.
 * Table and folder must therefore come from the same build. Small hand-written tables cover
 * corrupt data and an empty table. The page server tests follow a request from raw path to cleaned
 * path, candidate keys, served file and content type.
 */
#include "lib/assets/asset_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lib/assets/page_server.h"

namespace {

namespace fs = std::filesystem;
using namespace velora_crm_lib::assets;
using namespace std::string_literals;

std::vector<unsigned char> read_bytes(const fs::path& path) {
  // A path that cannot be opened gives an empty vector here rather than an error, so a comparison
  // with real content is what reveals it.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of dist/ as it is now, by table key.
std::map<std::string, fs::path> dist_files() {
  std::map<std::string, fs::path> files;
  const fs::path dist = fs::path(VELORA_TEST_SOURCE_DIR) / "dist";
  for (const auto& item : fs::recursive_directory_iterator(dist)) {
    // Keys start with a slash and use forward slashes on every platform: dist/assets/app.js is
    // stored as "/assets/app.js". Folders are skipped because only files have table entries.
    if (item.is_regular_file()) files["/" + fs::relative(item.path(), dist).generic_string()] = item.path();
  }
  return files;
}

std::string text_of(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(AssetTable, EveryFileOfDistIsFoundInItsOwnSlotAndDecompressesExactly) {
  const auto table = compiled_asset_table();
  const auto files = dist_files();
  ASSERT_FALSE(files.empty()) << "dist/ is empty: build the front end first";
  // A table built from another front-end build would hold other keys.
  EXPECT_EQ(table.entries.size(), files.size());
  // One displacement pair serves up to five keys, rounded up: 10 files give 14 / 5 = 2 pairs, 11
  // files give 15 / 5 = 3.
  EXPECT_EQ(table.pairs.size(), (files.size() + 4) / 5);

  std::set<std::size_t> slots;
  for (const auto& [key, path] : files) {
    SCOPED_TRACE(key);
    const auto stored = lookup(table, key);
    // The fatal form of the check is needed, because the optional is dereferenced further down.
    ASSERT_TRUE(stored.has_value());
    const auto plain = fetch(table, key);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, read_bytes(path));
  }
  // The opposite direction: each stored key must exist on disk, and hashing it must lead back to
  // the index where it is stored. An entry in another slot would make the hash point at the wrong
  // key.
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    const auto key = table.entries[i].key_text();
    EXPECT_TRUE(files.count(std::string(key))) << key;
    EXPECT_EQ(
        slot_of(hash_key(key, table.hash_key), table.pairs.data(), table.pairs.size(), table.entries.size()),
        i)
        << key;
    slots.insert(i);
  }
  EXPECT_EQ(slots.size(), files.size());
}

TEST(AssetTable, AbsentKeysAreNotFound) {
  const auto table = compiled_asset_table();
  // The s suffix keeps the trailing NUL, making that key 12 bytes long. As a plain literal it
  // would stop at the NUL and become the real 11-byte key "/index.html". The other entries cover a
  // missing leading slash, different letter case and a folder name.
  std::vector<std::string> absent = {"",        "/",       "index.html", "/INDEX.HTML", "/index.html\0"s,
                                     "/assets", "/nope.js"};
  // Same length as each real key, one byte different: the slot may be taken, the bytes must not match.
  for (const auto& entry : table.entries) {
    std::string twin(entry.key_text());
    // "/index.html" becomes "/index.htmx"; a key already ending in x gets y, so the twin differs
    // from its source in either case. This relies on the build having no file with such a twin
    // name.
    twin.back() = twin.back() == 'x' ? 'y' : 'x';
    absent.push_back(twin);
  }
  for (const auto& key : absent) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(lookup(table, key).has_value());
    EXPECT_FALSE(fetch(table, key).has_value());
  }
}

TEST(AssetTable, ScriptPolicyHashesCoverEveryScript) {
  const auto table = compiled_asset_table();
  std::size_t scripts = 0;
  for (const auto& [key, path] : dist_files()) scripts += key.ends_with(".js") ? 1 : 0;
  const auto hashes = policy_hashes(table, "/index.html");
  EXPECT_EQ(hashes.size(), scripts);
  for (auto h : hashes) {
    // 53 is the opening quote, the 7 characters of sha256-, the 44 base64 characters of a 32-byte
    // digest and the closing quote.
    EXPECT_EQ(h.size(), 53u) << h;
    EXPECT_TRUE(h.starts_with("'sha256-") && h.ends_with("'")) << h;
  }
}

TEST(AssetTable, ACorruptStreamIsTreatedAsAbsent) {
  // The array includes the literal's terminating NUL, which is why the entry below passes sizeof
  // minus one: 11 bytes for this key.
  static const unsigned char key[] = "/index.html";
  static const unsigned char garbage[] = "not brotli at all";
  static const displacement pairs[] = {{0, 0}};
  static const asset_entry entries[] = {{key, sizeof key - 1, garbage, sizeof garbage - 1}};
  const embedded_asset_table table{42, pairs, entries, {}};
  // Finding the entry does not involve decompression, so lookup succeeds where fetch fails on the
  // same key.
  EXPECT_TRUE(lookup(table, "/index.html").has_value());
  EXPECT_FALSE(fetch(table, "/index.html").has_value());
  // Not even the page can be produced: the request fails instead of serving garbage.
  EXPECT_FALSE(serve(table, "/").has_value());
  const embedded_asset_table empty{};
  EXPECT_FALSE(serve(empty, "/index.html").has_value());
}

TEST(PageServer, RequestPathsBecomeKeys) {
  struct path_case {
    std::string raw;
    std::string requested;
  };
  // One leading slash and a trailing slash are dropped, and an empty result means index.html.
  // Escapes are decoded once; malformed ones such as %zz stay as written, and a byte that is not
  // valid UTF-8 becomes U+FFFD. The expected literals are split after the hex escapes because the
  // following a or b is itself a hex digit and would be read as part of the escape.
  const path_case cases[] = {
      {"", "index.html"},
      {"/", "index.html"},
      {"/index.html", "index.html"},
      {"/assets/app.js/", "assets/app.js"},
      {"/notes/a%20b", "notes/a b"},
      {"/%C3%A7alismalar",
       "\xC3\xA7"
       "alismalar"},
      {"/bad%FFbyte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"/%zz%4", "%zz%4"},
      {"//double", "/double"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(requested_path(c.raw), c.requested);
  }
  // The order matters: the exact name comes first, then the two HTML spellings, and the main page
  // last as the fallback.
  const std::vector<std::string> expected = {"/notes", "/notes.html", "/notes/index.html", "/index.html"};
  EXPECT_EQ(candidate_keys("notes"), expected);
}

TEST(PageServer, ServesTheBuiltFilesWithTheirTypesAndFallsBackToThePage) {
  const auto table = compiled_asset_table();
  const auto files = dist_files();
  const std::string page = text_of(read_bytes(files.at("/index.html")));
  for (const auto& [key, path] : files) {
    SCOPED_TRACE(key);
    const auto served = serve(table, key);
    ASSERT_TRUE(served.has_value());
    // The key tells which candidate answered, so a real file replaced by the fallback page would
    // show up here.
    EXPECT_EQ(served->key, key);
    if (key.ends_with(".js")) {
      EXPECT_EQ(served->content_type, "text/javascript");
    }
    if (key.ends_with(".css")) {
      EXPECT_EQ(served->content_type, "text/css");
    }
    if (key.ends_with(".html")) {
      EXPECT_EQ(served->content_type, "text/html");
    }
    if (key.ends_with(".svg")) {
      EXPECT_EQ(served->content_type, "image/svg+xml");
    }
    if (key.ends_with(".woff") || key.ends_with(".woff2")) {
      EXPECT_EQ(served->content_type, "application/font-woff");
    }
    if (key.ends_with(".ttf")) {
      EXPECT_EQ(served->content_type, "application/font-sfnt");
    }
  }
  // The page itself, by every way of asking for it; a missing script is answered with the page as HTML.
  for (const char* request :
       {"/", "", "/index", "/notes/deep/link", "/assets/missing-AbCdEfGh.js", "/index.html/"}) {
    SCOPED_TRACE(request);
    const auto served = serve(table, request);
    ASSERT_TRUE(served.has_value());
    // "/index" gets here through the .html candidate, "/index.html/" by losing its last slash, and
    // "/notes/deep/link" through the final fallback.
    EXPECT_EQ(served->key, "/index.html");
    EXPECT_EQ(text_of(served->body), page);
    EXPECT_EQ(served->content_type, "text/html");
  }
}

TEST(PageServer, ContentTypeComesFromTheBytesFirstThenThePath) {
  auto bytes = [](std::string_view s) { return std::vector<unsigned char>(s.begin(), s.end()); };
  struct type_case {
    std::string bytes;
    std::string path;
    std::string type;
  };
  // The TrueType sample needs an explicit length because it begins with a NUL; the WOFF literals
  // end at their NUL, leaving just the four signature letters. Content wins over the path, so an
  // HTML document requested as .js is text/html. When the bytes decide nothing the extension does,
  // and an unknown or absent one gives text/html. "<bold>" is not taken for an HTML tag, so .txt
  // decides.
  const type_case cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", "logo.svg", "image/svg+xml"},
      {"<!DOCTYPE html><html>", "assets/missing.js", "text/html"},
      {"  \n<html lang=tr>", "page", "text/html"},
      {"<!-- comment -->", "x.css", "text/html"},
      {"wOF2\x00\x01", "assets/KaTeX_Main-Regular-abc.woff2", "application/font-woff"},
      {"wOFF\x00\x01", "assets/dm-sans-latin-400-normal-abc.woff", "application/font-woff"},
      {std::string("\x00\x01\x00\x00\x00\x10", 6), "assets/KaTeX_Main-Regular-abc.ttf",
       "application/font-sfnt"},
      {"export const a = 1;", "assets/index-abc.js", "text/javascript"},
      {"body{color:red}", "assets/index-abc.css", "text/css"},
      {"{\"a\":1}", "manifest.json", "application/json"},
      {"\x89PNG\r\n\x1a\n....", "icon.bin", "image/png"},
      {"plain words", "notes", "text/html"},
      {"plain words", "file.unknownext", "text/html"},
      {"<bold>", "x.txt", "text/plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(content_type_for(bytes(c.bytes), c.path), c.type);
  }
}

}  // namespace
