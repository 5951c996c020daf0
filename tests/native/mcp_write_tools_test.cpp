/*
 * Exercises the write tools from their arguments to the reply. The arguments become the text of
 * one Markdown item, the item is put into the inbox folder `gelen`, and the call then sleeps in
 * steps until the app has taken it or the wait time is over. The reply follows from what became of
 * the item: deleted means applied, moved to `hatali` means failed, still there means queued.
 * Clock, process id, sleep and disk calls go through a seam, so a hook run at each sleep can play
 * the app.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "mcp/server.h"
#include "mcp/share_file.h"
#include "mcp/system_seam.h"
#include "mcp/write_tools.h"
#include "mcp_fixture.h"

namespace {

using nlohmann::json;
using velora_crm_lib::mcp::compose;
using velora_crm_lib::mcp::guard_header;
using velora_crm_lib::mcp::one_line;

// Invisible in printed output: an expected text with it and one without it look the same in a
// failure message.
const std::string zwsp = "\u200b";

// An item is header lines, an empty line, then the body, so a note without a folder starts with
// "\n". A created note's body opens with its "# " title line, which is why content such as "
// klasor: x " stays unchanged there. Appended content comes right after the empty line, where a
// first line like "Klasor: ..." could be read as a header, so only that case expects the guard
// character.
TEST(McpWriteTools, ComposeBuildsTheInboxItemText) {
  const struct {
    const char* label;
    const char* tool;
    json arguments;
    std::string text;  // the file text, or the error text when is_error
    bool is_error = false;
  } cases[] = {
      {"note without folder", "create_note", {{"title", "Plan"}, {"content", "x"}}, "\n# Plan\n\nx\n"},
      {"note with folder to create",
       "create_note",
       {{"title", "Plan"}, {"content", "x"}, {"folder", "\u0130\u015f / 2025"}, {"create_folder", true}},
       "klasor: \u0130\u015f / 2025\nyeni-klasor: evet\n\n# Plan\n\nx\n"},
      {"create_folder without folder",
       "create_note",
       {{"title", "Plan"}, {"content", "x"}, {"create_folder", true}},
       "\n# Plan\n\nx\n"},
      {"create_folder as text",
       "create_note",
       {{"title", "Plan"}, {"content", "x"}, {"folder", "A"}, {"create_folder", "true"}},
       "klasor: A\n\n# Plan\n\nx\n"},
      {"title line ends become spaces",
       "create_note",
       {{"title", " Line one\r\nLine two\n"}, {"content", "x"}},
       "\n# Line one  Line two\n\nx\n"},
      {"no content gives an empty body", "create_note", {{"title", "T"}}, "\n# T\n\n\n"},
      {"content unchanged",
       "create_note",
       {{"title", "T"}, {"content", "  klasor: x \n"}},
       "\n# T\n\n  klasor: x \n\n"},
      {"missing title", "create_note", {{"content", "x"}}, "title is required", true},
      {"blank title",
       "append_to_note",
       {{"title", "\r\n \u3000"}, {"content", "x"}},
       "title is required",
       true},
      {"title of byte-order marks", "create_note", {{"title", "\ufeff \ufeff"}}, "title is required", true},
      {"non-text title", "check_tasks", {{"title", 5}, {"items", {"a"}}}, "title is required", true},
      {"append",
       "append_to_note",
       {{"title", "T"}, {"content", "Not: yar\u0131n"}},
       "ekle: T\n\nNot: yar\u0131n\n"},
      {"append guarded",
       "append_to_note",
       {{"title", "T"}, {"content", "\n\n  Klasor: Ar\u015fiv\nrest"}},
       "ekle: T\n\n" + zwsp + "Klasor: Ar\u015fiv\nrest\n"},
      {"append blank content",
       "append_to_note",
       {{"title", "T"}, {"content", "   "}},
       "content is required",
       true},
      {"append without content", "append_to_note", {{"title", "T"}}, "content is required", true},
      {"tick",
       "check_tasks",
       {{"title", "T"}, {"items", {"", "  S\u00fct al\n", 5, "Ekmek", "Ekmek"}}},
       "isaretle: T\n- S\u00fct al\n- Ekmek\n- Ekmek\n"},
      {"tick without items", "check_tasks", {{"title", "T"}}, "items must list at least one task", true},
      {"tick with blank items",
       "check_tasks",
       {{"title", "T"}, {"items", {"  "}}},
       "items must list at least one task",
       true},
      {"tick with non-array items",
       "check_tasks",
       {{"title", "T"}, {"items", "a"}},
       "items must list at least one task",
       true},
      {"arguments not an object", "create_note", json::array({"T"}), "title is required", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto composed = compose(c.tool, c.arguments);
    // Leaves the whole test, not just this row, when the outcome is of the wrong kind, so the next
    // line does not read a value or an error that is not there.
    ASSERT_EQ(composed.ok(), !c.is_error);
    EXPECT_EQ(composed.ok() ? composed.value() : composed.error(), c.text);
  }
}

// The guard looks at the first line that is not blank. If that line is a header key followed by a
// colon, in any of the spellings below that the reader takes, the blank start is dropped and a
// zero-width space put in front: "\n\n  Klasor: x" loses two line ends and two spaces. A key
// without a colon, a key on a later line and a text of blanks alone come back as they were.
TEST(McpWriteTools, HeaderGuard) {
  const struct {
    std::string content;
    // The row that already starts with a zero-width space expects no second one, so guarding
    // "klasor: x" twice gives the same text as guarding it once.
    std::string guarded;
  } cases[] = {
      {"\n\n  Klasor: Ar\u015fiv\nrest", zwsp + "Klasor: Ar\u015fiv\nrest"},
      {"Klasor : x", zwsp + "Klasor : x"},
      {"yenikla\u0073\u00f6r: evet", zwsp + "yeniklas\u00f6r: evet"},
      {"YEN\u0130_KLASOR: evet", "YEN\u0130_KLASOR: evet"},  // dotted capital I is no i for the reader either
      {"yeni_kl\u00e2sor: evet", "yeni_kl\u00e2sor: evet"},
      {"yeni_klas\u00f6r: evet", zwsp + "yeni_klas\u00f6r: evet"},
      {"EKLE:x", zwsp + "EKLE:x"},
      {"\u0130\u015faretle: a", "\u0130\u015faretle: a"},
      {"i\u015fARETLE: a", zwsp + "i\u015fARETLE: a"},
      {"Not: yar\u0131n", "Not: yar\u0131n"},
      {"klasor", "klasor"},
      {"first line\nklasor: x", "first line\nklasor: x"},
      {"\r\n \t\r\nekle: x", zwsp + "ekle: x"},
      {"\ufeffklasor: x", zwsp + "klasor: x"},  // a byte-order mark counts as white space
      {"\ufeff\n\ufeff ekle: x", zwsp + "ekle: x"},
      {"\u200bklasor: x", "\u200bklasor: x"},  // a zero-width space is no white space
      {"   ", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(guard_header(c.content), c.guarded);
  }
  // White space at both ends goes, including the em space U+2003, while a line end inside the text
  // becomes a space.
  EXPECT_EQ(one_line("\r\na\rb\n\u2003"), "a b");
  // CR and LF are replaced one by one and runs are not collapsed: two spaces, CR, LF and one space
  // make five spaces.
  EXPECT_EQ(one_line("a  \r\n b"), "a     b");
}

// A data folder where the app is sharing, with a stand-in for the app that takes inbox files.
struct sharing_folder {
  mcp_test::scratch_dir dir;
  // Keeps its sleep count from call to call, so a test that checks the count for several cases
  // needs a new folder for each.
  mcp_test::fake_system system;
  std::filesystem::path inbox() const { return dir.path() / "gelen"; }
  sharing_folder() {
    // The note holds three open tasks and a ticked one. The hint of a failed tick is built from it
    // as "Süt al; Ekmek; .": the indented task is trimmed of its spaces and CR, the ticked one is
    // left out, and the task without text still adds an empty entry at the end.
    mcp_test::write_text(
        dir.path() / "paylasim.json",
        json({{"notlar",
               {{{"baslik", "Liste"},
                 {"icerik", "- [ ] S\u00fct al\n  - [ ]  Ekmek \r\n- [x] \u00c7ay\n- [ ] "}}}}})
            .dump());
    // Writing needs the inbox to exist as well as the share file; without it a call is answered
    // with the not-sharing text.
    std::filesystem::create_directory(inbox());
  }
  // Leaves out folders such as `hatali` but not temporary files, so a count of the result also
  // shows that no ".tmp" file stayed behind.
  std::vector<std::filesystem::path> items() const {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(inbox())) {
      if (e.is_regular_file()) found.push_back(e.path());
    }
    // Directory iteration has no fixed order. The stamps in the names have the same number of
    // digits, so sorting by name is sorting by stamp.
    std::sort(found.begin(), found.end());
    return found;
  }
  velora_crm_lib::mcp::tool_reply call(const char* tool, const json& arguments,
                                       std::uint64_t wait_ms = 12000) {
    return velora_crm_lib::mcp::call(dir.path(), tool, arguments, wait_ms, system.seam());
  }
};

// The app's two outcomes: delete an applied item, or move a failed one into gelen/hatali under a marker name.
void take_items(const std::filesystem::path& inbox, bool fail) {
  for (const auto& e : std::filesystem::directory_iterator(inbox)) {
    // Skips the `hatali` folder, which lies inside the inbox itself, and items still under their
    // temporary name.
    if (e.path().extension() != ".md") continue;
    if (!fail) {
      std::filesystem::remove(e.path());
      continue;
    }
    std::filesystem::create_directories(inbox / "hatali");
    // The marker is the item's stem, a "." and a time, as in
    // claude-1700000000000-4242.2025-01-01T13-05-48-123Z.md. The waiting call finds its own
    // failure by the stem with that ".".
    std::filesystem::rename(e.path(),
                            inbox / "hatali" / (e.path().stem().string() + ".2025-01-01T13-05-48-123Z.md"));
  }
}

TEST(McpWriteTools, OutcomeOfATakenItem) {
  // Ends in an open quote; each row goes on with the title. The wording is the same for every
  // tool, so a failed create_note also speaks of a task.
  const std::string fail_prefix = "Nothing changed: at least one item didn't exactly match a task in \"";
  const struct {
    const char* label;
    const char* tool;
    json arguments;
    bool fail;
    // The 200 limit counts UTF-16 units: 199 x and an emoji of two units make 201, and since a
    // pair is not split, the emoji goes as a whole and 199 x remain.
    std::string text;
  } cases[] = {
      {"note created",
       "create_note",
       {{"title", "Plan\n"}, {"content", "x"}},
       false,
       "Created the note \"Plan\" in Velora."},
      {"appended",
       "append_to_note",
       {{"title", "T"}, {"content", "x"}},
       false,
       "Added to \"T\" in Velora (a new note was created if none had that title)."},
      {"ticked", "check_tasks", {{"title", "T"}, {"items", {"a"}}}, false, "Ticked the task(s) in \"T\"."},
      {"tick failed, open tasks as hint",
       "check_tasks",
       {{"title", "  l\u0130STE"}, {"items", {"a"}}},
       true,
       fail_prefix + "l\u0130STE\", or the note doesn't exist or is locked. Open tasks in that note: "
                     "S\u00fct al; Ekmek; ."},
      {"failed without tasks",
       "create_note",
       {{"title", "Yok"}, {"content", "x"}},
       true,
       fail_prefix + "Yok\", or the note doesn't exist or is locked."},
      // The reply names the title as the app stores it.
      {"NUL in a title",
       "create_note",
       {{"title", std::string("a\0b", 3)}, {"content", "x"}},
       false,
       "Created the note \"a\uFFFDb\" in Velora."},
      {"NUL in an appended title",
       "append_to_note",
       {{"title", std::string("\0b", 2)}, {"content", "x"}},
       false,
       "Added to \"\uFFFDb\" in Velora (a new note was created if none had that title)."},
      {"NUL in a ticked title",
       "check_tasks",
       {{"title", std::string("a\0", 2)}, {"items", {"x"}}},
       false,
       "Ticked the task(s) in \"a\uFFFD\"."},
      {"closing hashes after white space",
       "create_note",
       {{"title", "Plan ## "}},
       false,
       "Created the note \"Plan\" in Velora."},
      {"hashes inside a word", "create_note", {{"title", "C#"}}, false, "Created the note \"C#\" in Velora."},
      {"title of hashes alone",
       "create_note",
       {{"title", "##"}},
       false,
       "Created the note \"claude 1700000000000 4242\" in Velora."},
      {"line separator in a title",
       "create_note",
       {{"title", "a\u2028b"}},
       false,
       "Created the note \"claude 1700000000000 4242\" in Velora."},
      {"byte-order marks trimmed",
       "append_to_note",
       {{"title", "\ufeffT\ufeff"}, {"content", "x"}},
       false,
       "Added to \"T\" in Velora (a new note was created if none had that title)."},
      {"long title cut to 200 units",
       "create_note",
       {{"title", std::string(250, 'x')}},
       false,
       "Created the note \"" + std::string(200, 'x') + "\" in Velora."},
      {"never inside a surrogate pair",
       "create_note",
       {{"title", std::string(199, 'x') + "\U0001F600"}},
       false,
       "Created the note \"" + std::string(199, 'x') + "\" in Velora."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sharing_folder folder;
    // Runs inside the call, at its first sleep, when the item is already in the inbox.
    folder.system.on_sleep = [&](int) { take_items(folder.inbox(), c.fail); };
    const auto reply = folder.call(c.tool, c.arguments);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(reply.is_error, c.fail);
    // One sleep out of a possible 48 shows that the call looks again after each sleep and returns
    // as soon as the item is gone.
    EXPECT_EQ(folder.system.sleeps, 1);
  }
}

// An item that is not taken stays in the inbox, and the reply is no error, as the app can still
// apply it later.
TEST(McpWriteTools, ItemIsNamedAndLeftQueuedWhenTheAppDoesNotTakeIt) {
  const std::string queued =
      "Queued: Velora doesn't seem to be running, so this is waiting in its inbox and will be applied as "
      "soon as "
      "Velora is open.";
  for (const std::uint64_t wait : {0ull, 12000ull, 600ull}) {
    SCOPED_TRACE(wait);
    sharing_folder folder;
    const auto reply = folder.call("create_note", {{"title", "Plan"}, {"content", "x"}}, wait);
    EXPECT_EQ(reply.text, queued);
    EXPECT_FALSE(reply.is_error);
    // Sleeps come in steps of 250 ms, rounded up: 0 gives none, 600 gives (600 + 249) / 250 = 3
    // and 12000 gives 48.
    EXPECT_EQ(folder.system.sleeps, static_cast<int>((wait + 249) / 250));
    // Must hold before the first item is read below.
    ASSERT_EQ(folder.items().size(), 1u);
    // The name is built from the clock's Unix milliseconds and the process id, both supplied by
    // the fake system.
    EXPECT_EQ(folder.items()[0].filename(), "claude-1700000000000-4242.md");
    EXPECT_EQ(mcp_test::read_text(folder.items()[0]), "\n# Plan\n\nx\n");
  }
  sharing_folder before_1970;
  // A clock before 1970 counts as 0, so no minus sign gets into the file name.
  before_1970.system.unix_ms = -5;
  before_1970.call("create_note", {{"title", "Plan"}}, 0);
  EXPECT_EQ(before_1970.items()[0].filename(), "claude-0-4242.md");
}

TEST(McpWriteTools, AHugeWaitTimeSaturatesInsteadOfOverflowing) {
  sharing_folder folder;
  // One hour before the clock's last value, so adding the wait time below would overflow. A
  // deadline that wrapped round would lie in the past and end the wait at once with the queued
  // reply.
  folder.system.now = std::chrono::steady_clock::time_point::max() - std::chrono::hours(1);
  folder.system.on_sleep = [&](int n) {
    // Taking the item only at the third sleep proves that the call was still waiting by then.
    if (n == 3) take_items(folder.inbox(), false);
  };
  // The largest unsigned 64-bit value; read as a signed number it would be -1.
  const auto reply = folder.call("create_note", {{"title", "Plan"}}, 18446744073709551615ull);
  EXPECT_EQ(reply.text, "Created the note \"Plan\" in Velora.");
  EXPECT_EQ(folder.system.sleeps, 3);
}

// When a name is taken, the stamp in it goes up by one until a free one is found. The three calls
// here get ...000 to ...002, and the last one finds ...003 taken beforehand and ...004 taken at
// the rename, so it ends at ...005.
TEST(McpWriteTools, CallsInTheSameMillisecondNeverReplaceEachOther) {
  sharing_folder folder;
  for (int i = 0; i < 3; ++i) folder.call("create_note", {{"title", "N" + std::to_string(i)}}, 0);
  // An item of this process already waiting under the clock's name, and one appearing just before the rename.
  mcp_test::write_text(folder.inbox() / "claude-1700000000003-4242.md", "old");
  auto seam = folder.system.seam();
  // Copied before the member is replaced; calling the member from inside the new function would
  // call that function again.
  const auto real_rename = seam.rename_no_replace;
  seam.rename_no_replace = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
    // Takes the name after the call has chosen it, so only a rename that refuses to replace a file
    // can notice.
    if (to.filename() == "claude-1700000000004-4242.md") mcp_test::write_text(to, "racer");
    return real_rename(from, to);
  };
  // Called directly, because the folder's own helper makes a new seam and would lose the replaced
  // rename.
  velora_crm_lib::mcp::call(folder.dir.path(), "create_note", {{"title", "N3"}}, 0, seam);
  const auto items = folder.items();
  // Three first items, the old one, the racer and the last one. A temporary file left over from
  // the refused rename would make seven.
  ASSERT_EQ(items.size(), 6u);
  const std::string expected[][2] = {
      {"claude-1700000000000-4242.md", "\n# N0\n\n\n"}, {"claude-1700000000001-4242.md", "\n# N1\n\n\n"},
      {"claude-1700000000002-4242.md", "\n# N2\n\n\n"}, {"claude-1700000000003-4242.md", "old"},
      {"claude-1700000000004-4242.md", "racer"},        {"claude-1700000000005-4242.md", "\n# N3\n\n\n"}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].filename(), expected[i][0]);
    EXPECT_EQ(mcp_test::read_text(items[i]), expected[i][1]);
  }
}

TEST(McpWriteTools, MarkersOfOtherItemsDoNotCount) {
  sharing_folder folder;
  // Chosen so that this call's stem, claude-1700000000000-42, is also the start of process 421's
  // stem.
  folder.system.pid = 42;
  std::filesystem::create_directories(folder.inbox() / "hatali");
  // Process 421's marker begins with this call's stem but not with the stem and ".".
  mcp_test::write_text(folder.inbox() / "hatali" / "claude-1700000000000-421.2025-01-01T13-05-48-123Z.md",
                       "");
  // The bare stem with no "." after it is no marker either.
  mcp_test::write_text(folder.inbox() / "hatali" / "claude-1700000000000-42", "");
  // The item is deleted, not moved, so the reply turns into a failure only if one of the two files
  // above is mistaken for its marker.
  folder.system.on_sleep = [&](int) { take_items(folder.inbox(), false); };
  EXPECT_EQ(folder.call("create_note", {{"title", "Plan"}}).text, "Created the note \"Plan\" in Velora.");
}

// The gate needs a share file or an index file, and an inbox that is a real folder. Only the
// presence of the two files counts: the share file here is not JSON and the index is a folder.
TEST(McpWriteTools, WriteGate) {
  const std::string not_sharing = velora_crm_lib::mcp::not_sharing_text;
  const struct {
    const char* label;
    bool share;
    bool index;
    std::string inbox;  // "dir", "file", "link" (to a folder elsewhere) or nothing
    bool accepted;
  } cases[] = {
      {"share file and inbox", true, false, "dir", true},
      {"index file only", false, true, "dir", true},
      {"neither file", false, false, "dir", false},
      {"no inbox", true, true, "", false},
      {"inbox is a plain file", true, true, "file", false},
      {"inbox is a link to a folder", true, true, "link", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mcp_test::scratch_dir dir;
    if (c.share) mcp_test::write_text(dir.path() / "paylasim.json", "not even JSON");
    if (c.index) std::filesystem::create_directory(dir.path() / "dizin.json");  // any kind of entry counts
    if (c.inbox == "dir") std::filesystem::create_directory(dir.path() / "gelen");
    if (c.inbox == "file") mcp_test::write_text(dir.path() / "gelen", "");
    if (c.inbox == "link") {
      std::filesystem::create_directory(dir.path() / "elsewhere");
      // The relative target is resolved from the folder that holds the link, so it leads to a real
      // folder, and a check that follows links would accept it.
      std::filesystem::create_directory_symlink("elsewhere", dir.path() / "gelen");
    }
    mcp_test::fake_system system;
    // Argument errors are not reported while the gate is closed.
    const auto reply =
        velora_crm_lib::mcp::call(dir.path(), "append_to_note", {{"title", "T"}}, 0, system.seam());
    // The call lacks its content on purpose, so both outcomes are errors and only the text tells
    // whether the gate was open.
    EXPECT_EQ(reply.text, c.accepted ? "content is required" : not_sharing);
    EXPECT_TRUE(reply.is_error);
  }
}

// Inbox items hold the user's notes: 0600 whatever the umask.
TEST(McpWriteTools, InboxItemsArePrivate) {
  // With 022 a file created in the usual way would get 0644, so 0600 can only come from a mode set
  // by the writing code. The umask belongs to the whole process and has to be put back for later
  // tests.
  const mode_t saved = ::umask(022);
  mcp_test::scratch_dir dir;
  const auto item = dir.path() / "claude-1-1.md";
  // Does not leave the test on failure, so the umask is still restored.
  EXPECT_TRUE(velora_crm_lib::mcp::real_system().write_file(item, "# Not\n"));
  ::umask(saved);
  EXPECT_EQ(std::filesystem::status(item).permissions(), std::filesystem::perms(0600));
}

TEST(McpWriteTools, DiskErrorsAreReported) {
  for (const char* failing : {"write", "rename"}) {
    SCOPED_TRACE(failing);
    sharing_folder folder;
    auto seam = folder.system.seam();
    // Compared as a std::string, because two char pointers would be compared by address.
    if (failing == std::string("write")) {
      seam.write_file = [](const std::filesystem::path&, std::string_view) {
        return velora_crm_lib::status(velora_crm_lib::make_error("No space left on device"));
      };
    } else {
      // An errno value is the result here, and its system text ends up in the reply. Unlike a name
      // that is already taken, this error ends the call without a try under another name.
      seam.rename_no_replace = [](const std::filesystem::path&, const std::filesystem::path&) {
        return EACCES;
      };
    }
    const auto reply = velora_crm_lib::mcp::call(folder.dir.path(), "create_note", {{"title", "T"}}, 0, seam);
    EXPECT_EQ(reply.text, failing == std::string("write")
                              ? "Couldn't write to Velora's inbox: No space left on device"
                              : "Couldn't write to Velora's inbox: Permission denied");
    EXPECT_TRUE(reply.is_error);
  }
  // A real failure: the temporary name is taken by a folder.
  sharing_folder folder;
  // An item is written under its final name plus ".tmp" and then renamed, so the app does not meet
  // a half-written ".md" file. A folder under that name makes the write itself fail.
  std::filesystem::create_directory(folder.inbox() / "claude-1700000000000-4242.md.tmp");
  EXPECT_EQ(folder.call("create_note", {{"title", "T"}}, 0).text,
            "Couldn't write to Velora's inbox: Is a directory");
}

}  // namespace
