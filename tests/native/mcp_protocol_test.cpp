/*
 * Feeds request lines to the tool server and compares the replies byte for byte. Single lines go
 * through handle_line, the reading loop runs as serve over real pipes, and the whole executable
 * runs in a child process where memory is bounded. The request tests are mainly tables walked by
 * one loop, with SCOPED_TRACE naming the row that failed. Tests that expect a refused request to
 * do nothing watch the inbox folder of a scratch directory, and several then send an accepted
 * request to show that the folder could have been written. The strings ping, pong and too_large
 * further down are shared by the tests of the loop and of the executable.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <nlohmann/json.hpp>
#include <thread>

#include "mcp/server.h"
#include "mcp_fixture.h"

namespace {

using nlohmann::json;
using velora_crm_lib::mcp::handle_line;
using velora_crm_lib::mcp::server_settings;

// The wait is set to 0 in place of the 12000 ms that parse_wait_ms falls back to, so a call that
// leaves an item in the inbox is not held up for that time while no desktop app answers.
server_settings settings_for(const std::filesystem::path& dir) {
  server_settings s;
  s.data_dir = dir;
  s.wait_ms = 0;
  return s;
}

// Replies are compared as text, so the order of the members counts: they stand sorted by name, as
// the default object of nlohmann::json writes them, with error before id before jsonrpc before
// result. A change that reorders members or adds a space breaks these rows even if the JSON means
// the same.
TEST(McpProtocol, RequestLinesGiveTheExactReplyLines) {
  mcp_test::scratch_dir dir;
  const server_settings settings = settings_for(dir.path());
  // A line that cannot be parsed is answered with a null id even where an id can be made out: the
  // row with " x" after a complete request holds id 1 and still gets null.
  const std::string parse_error =
      R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})";
  const struct {
    const char* label;
    // This is a std::string because two rows carry a NUL byte in the middle. A plain character
    // pointer would end the line at that byte, and the row would then test a shorter request.
    std::string line;
    // An empty optional means that no reply line is written at all, as for notifications, blank
    // lines and a null id. That is a different result from an empty reply text.
    std::optional<std::string> reply;
  } cases[] = {
      {"ping", R"({"jsonrpc":"2.0","id":"a","method":"ping"})", R"({"id":"a","jsonrpc":"2.0","result":{}})"},
      {"unknown method", R"({"jsonrpc":"2.0","id":7,"method":"resources/list"})",
       R"({"error":{"code":-32601,"message":"Method not found"},"id":7,"jsonrpc":"2.0"})"},
      {"methods are case-sensitive", R"({"jsonrpc":"2.0","id":7,"method":"Ping"})",
       R"({"error":{"code":-32601,"message":"Method not found"},"id":7,"jsonrpc":"2.0"})"},
      {"missing method", R"({"jsonrpc":"2.0","id":1})",
       R"({"error":{"code":-32601,"message":"Method not found"},"id":1,"jsonrpc":"2.0"})"},
      {"unfinished object", R"({"jsonrpc":"2.0","id":1,"method":"ping")", parse_error},
      {"text after the value", R"({"jsonrpc":"2.0","id":1,"method":"ping"} x)", parse_error},
      {"two values", R"({"jsonrpc":"2.0","id":1,"method":"ping"}{"id":2})", parse_error},
      {"NUL after the value", std::string(R"({"jsonrpc":"2.0","id":1,"method":"ping"})") + '\0' + "garbage",
       parse_error},
      {"NUL inside the value", std::string(R"({"jsonrpc":"2.0","id":1,"method":")") + '\0' + R"(ping"})",
       parse_error},
      {"non-JSON white space around", "\u00a0{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}",
       parse_error},
      {"byte-order mark", "\xEF\xBB\xBF{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}", parse_error},
      {"only a byte-order mark", "\xEF\xBB\xBF", parse_error},
      {"too deep", std::string(100000, '[') + std::string(100000, ']'),
       R"({"error":{"code":-32600,"message":"Request too deep"},"id":null,"jsonrpc":"2.0"})"},
      {"JSON white space around", " \t{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\t ",
       R"({"id":1,"jsonrpc":"2.0","result":{}})"},
      {"null id", R"({"jsonrpc":"2.0","id":null,"method":"ping"})", std::nullopt},
      {"no id", R"({"jsonrpc":"2.0","method":"ping"})", std::nullopt},
      {"notification", R"({"jsonrpc":"2.0","method":"notifications/initialized"})", std::nullopt},
      {"empty line", "", std::nullopt},
      {"spaces and tabs", " \t  ", std::nullopt},
      {"unicode white space only", "\u2003\u3000", std::nullopt},
      {"unknown tool", R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"delete_all"}})",
       R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"Unknown tool: delete_all","type":"text"}],"isError":true}})"},
      {"no tool name", R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"arguments":{}}})",
       R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"Unknown tool: ","type":"text"}],"isError":true}})"},
      {"tool name compared exactly",
       R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"List_notes"}})",
       R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"Unknown tool: List_notes","type":"text"}],"isError":true}})"},
      {"non-ASCII written as UTF-8", R"({"jsonrpc":"2.0","id":"\u00e7","method":"x"})",
       "{\"error\":{\"code\":-32601,\"message\":\"Method not "
       "found\"},\"id\":\"\xC3\xA7\",\"jsonrpc\":\"2.0\"}"},
      {"control characters escaped", R"({"jsonrpc":"2.0","id":"a\u0001\n\"\\/","method":"x"})",
       R"({"error":{"code":-32601,"message":"Method not found"},"id":"a\u0001\n\"\\/","jsonrpc":"2.0"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto outcome = handle_line(c.line, settings);
    // A bad request must not end the server. This holds for the parse errors in the table too, in
    // contrast to the invalid UTF-8 of InvalidUtf8StopsTheServer.
    EXPECT_FALSE(outcome.stop);
    EXPECT_EQ(outcome.reply, c.reply);
  }
}

// Ids go back as the client wrote them, whatever number they hold; an id of another kind, a version other
// than "2.0" and a batch are refused with an answer the client can read, never left unanswered.
TEST(McpProtocol, IdsVersionsAndBatches) {
  mcp_test::scratch_dir dir;
  // The id is null in this answer even if the request had a usable one: the row with jsonrpc "1.0"
  // sends id 1 and gets null back.
  const std::string invalid =
      R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})";
  const std::string batch =
      R"({"error":{"code":-32600,"message":"Batches are not supported"},"id":null,"jsonrpc":"2.0"})";
  // The id is pasted in as raw JSON text, so a reply must repeat the client's spelling. With "1E2"
  // the expected reply holds 1E2, and a server that went through a double and wrote 100.0 would
  // fail.
  const auto pong = [](const char* id) {
    return std::string(R"({"id":)") + id + R"(,"jsonrpc":"2.0","result":{}})";
  };
  // Any JSON text can stand as the id here, which lets the same helper build the refused rows with
  // an object, an array or true in that place. A text id must bring its own quotes.
  const auto ping = [](const char* id) {
    return std::string(R"({"jsonrpc":"2.0","id":)") + id + R"(,"method":"ping"})";
  };
  const struct {
    const char* label;
    std::string line;
    std::optional<std::string> reply;
  } cases[] = {
      {"integer beyond a double", ping("123456789012345678901234567890"),
       pong("123456789012345678901234567890")},
      {"integer beyond 64 bits, negative", ping("-98765432109876543210"), pong("-98765432109876543210")},
      {"largest 64-bit integer", ping("18446744073709551615"), pong("18446744073709551615")},
      {"fraction", ping("0.1000000000000000055511151231257827"),
       pong("0.1000000000000000055511151231257827")},
      {"exponent", ping("1E2"), pong("1E2")},
      {"last of two ids", R"({"jsonrpc":"2.0","id":1.50,"method":"ping","id":2.50})", pong("2.50")},
      {"a number in another member is not the id",
       R"({"jsonrpc":"2.0","params":{"id":7.0},"id":7.25,"method":"ping"})", pong("7.25")},
      {"number error", R"({"jsonrpc":"2.0","id":12345678901234567890123,"method":"x"})",
       R"({"error":{"code":-32601,"message":"Method not found"},"id":12345678901234567890123,"jsonrpc":"2.0"})"},
      {"text id", ping(R"("123456789012345678901234567890")"), pong(R"("123456789012345678901234567890")")},
      {"object id", ping(R"({"a":1})"), invalid},
      {"array id", ping("[1]"), invalid},
      {"true id", ping("true"), invalid},
      {"false id without a method", R"({"jsonrpc":"2.0","id":false})", invalid},
      {"no jsonrpc", R"({"id":1,"method":"ping"})", invalid},
      {"jsonrpc 1.0", R"({"jsonrpc":"1.0","id":1,"method":"ping"})", invalid},
      {"jsonrpc as a number", R"({"jsonrpc":2.0,"id":1,"method":"ping"})", invalid},
      {"notification without jsonrpc", R"({"method":"notifications/initialized"})", invalid},
      {"notification with jsonrpc", R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
       std::nullopt},
      {"batch", "[" + ping("1") + "," + ping("2") + "]", batch},
      {"empty batch", "[]", batch},
      {"plain number", "42", invalid},
      {"text", R"("ping")", invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(handle_line(c.line, settings_for(dir.path())).reply, c.reply);
  }
}

// A refused request does nothing: a tool call in a batch or under another version writes no inbox item.
TEST(McpProtocol, RefusedRequestsCallNoTool) {
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", "{}");
  std::filesystem::create_directory(dir.path() / "gelen");
  // The call leaves out the jsonrpc member on purpose: it is sent as it stands for the missing
  // version, and the other lines are cut from it.
  const std::string call =
      R"({"id":1,"method":"tools/call","params":{"name":"create_note","arguments":{"title":"T","content":"x"}}})";
  // Dropping the first character removes the opening brace, so the new start supplies both the
  // brace and the version member, and the id and everything after it stay the same.
  const std::string in_version = R"({"jsonrpc":"2.0",)" + call.substr(1);
  // Four refusals follow: a batch, no version, version 1.0 and an object as id. For the last one
  // substr(8) skips the eight characters {"id":1, so that the line has one id, the empty object,
  // and not a second one after it that would win.
  for (const std::string& line : {"[" + in_version + "]", call, R"({"jsonrpc":"1.0",)" + call.substr(1),
                                  R"({"jsonrpc":"2.0","id":{},)" + call.substr(8)}) {
    SCOPED_TRACE(line);
    // The code is looked for instead of the whole reply because the messages differ: the batch has
    // its own wording, while the other three are plain invalid requests. Both kinds share -32600.
    EXPECT_TRUE(handle_line(line, settings_for(dir.path())).reply->find("-32600") != std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "gelen"));
  // The same call with the right version now goes through and leaves an item. Without this step
  // the empty inbox above could also come from a folder or an argument that no call can work with.
  handle_line(in_version, settings_for(dir.path()));
  EXPECT_FALSE(std::filesystem::is_empty(dir.path() / "gelen"));
}

// Nesting past the limit is refused wherever it is, whatever the strings before it hold, and the answer
// carries the request's id whenever that id is a plain value.
TEST(McpProtocol, DeepNestingIsRefusedWithTheRequestsId) {
  mcp_test::scratch_dir dir;
  // The brackets are balanced, so depth is the sole reason to refuse the line. With 100000 levels
  // it is 200000 characters long.
  const auto deep = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // The id is given as JSON text, so a text id is passed with its quotes, as in the row whose id
  // comes after the deep part.
  const auto refused = [](const char* id) {
    return std::string(R"({"error":{"code":-32600,"message":"Request too deep"},"id":)") + id +
           R"(,"jsonrpc":"2.0"})";
  };
  // The first two rows catch a scan that loses track of strings. If it took the escaped quote for
  // the end of the string, or the second backslash for an escape of the closing quote, it would
  // believe the brackets to be inside a string and let them pass. The row that is deep and also
  // ends in ",}" shows that broken JSON wins over depth: it gets the parse error with a null id,
  // although id 3 stands at its start.
  const struct {
    const char* label;
    std::string line;
    std::string reply;
  } cases[] = {
      {"escaped quote before the brackets",
       R"({"jsonrpc":"2.0","id":3,"method":"ping","x":["\"",)" + deep(100000) + "]}", refused("3")},
      {"escaped backslash before the brackets",
       R"({"jsonrpc":"2.0","id":3,"method":"ping","x":["\\",)" + deep(100000) + "]}", refused("3")},
      {"brackets inside a string do not count",
       R"({"jsonrpc":"2.0","id":3,"method":"ping","x":")" + deep(100000) + "\"}",
       R"({"id":3,"jsonrpc":"2.0","result":{}})"},
      {"id after the deep part",
       R"({"jsonrpc":"2.0","method":"ping","x":)" + deep(100000) + R"(,"id":"late"})", refused(R"("late")")},
      {"deep id", R"({"jsonrpc":"2.0","method":"ping","id":)" + deep(100000) + "}", refused("null")},
      {"deep and not JSON", R"({"id":3,"x":)" + deep(100000) + ",}",
       R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
      {"deep but within reach", R"({"jsonrpc":"2.0","id":3,"method":"ping","x":)" + deep(100) + "}",
       R"({"id":3,"jsonrpc":"2.0","result":{}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(handle_line(c.line, settings_for(dir.path())).reply, c.reply);
  }
}

// The request object is the first level: 512 levels are answered, 513 refused, in arrays and in objects
// alike.
TEST(McpProtocol, NestingOf512LevelsIsAnsweredAnd513Refused) {
  mcp_test::scratch_dir dir;
  // The request object takes the first level, so one bracket fewer is written than there are
  // levels: 512 gives 511 arrays. The argument must be at least 1, since the subtraction is
  // unsigned.
  const auto in_arrays = [](std::size_t levels) {
    return R"({"jsonrpc":"2.0","id":3,"method":"ping","x":)" + std::string(levels - 1, '[') +
           std::string(levels - 1, ']') + "}";
  };
  // Two levels are already spent, one on the request object and one on the innermost {}. For 512
  // the loop therefore writes 510 wrappers, and 510 braces close them before the last brace ends
  // the request. The argument must be at least 2.
  const auto in_objects = [](std::size_t levels) {
    std::string line = R"({"jsonrpc":"2.0","id":3,"method":"ping","x":)";
    for (std::size_t i = 0; i < levels - 2; ++i) line += R"({"a":)";
    line += "{}" + std::string(levels - 2, '}') + "}";
    return line;
  };
  const std::string answered = R"({"id":3,"jsonrpc":"2.0","result":{}})";
  const std::string refused =
      R"({"error":{"code":-32600,"message":"Request too deep"},"id":3,"jsonrpc":"2.0"})";
  const struct {
    const char* label;
    std::string line;
    std::string reply;
  } cases[] = {
      {"512 levels of arrays", in_arrays(512), answered},
      {"513 levels of arrays", in_arrays(513), refused},
      {"512 levels of objects", in_objects(512), answered},
      {"513 levels of objects", in_objects(513), refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(handle_line(c.line, settings_for(dir.path())).reply, c.reply);
  }
}

// A lone surrogate escape, as a client encodes a text cut inside a surrogate pair, reads as U+FFFD: the
// request is carried out and answered with its id. A whole pair and an escaped backslash stay as they are.
TEST(McpProtocol, LoneSurrogateEscapesReadAsReplacementCharacters) {
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", "{}");
  std::filesystem::create_directory(dir.path() / "gelen");
  // This is the answer when nothing picks up the item in time, which is certain here because no
  // desktop app runs on the scratch folder and the wait is 0.
  const std::string queued =
      "Queued: Velora doesn't seem to be running, so this is waiting in its inbox and will be applied as "
      "soon as "
      "Velora is open.";
  const struct {
    const char* label;
    // The rows use raw string literals, so the backslashes reach the server as JSON escapes and
    // are not turned into characters by the compiler.
    std::string arguments;
    std::string reply_text;
    std::string item;  // the inbox item written, or none
  } cases[] = {
      {"high surrogate in a title", R"({"title":"a\ud800b","content":"x"})", queued, "\n# a\uFFFDb\n\nx\n"},
      {"low surrogate in a title", R"({"title":"a\uDC00b","content":"x"})", queued, "\n# a\uFFFDb\n\nx\n"},
      {"high surrogate at the end of a text", R"({"title":"T","content":"x\ud83d"})", queued,
       "\n# T\n\nx\uFFFD\n"},
      {"low surrogate in a text", R"({"title":"T","content":"x\udc00\ud800\ud83d\ude00"})", queued,
       "\n# T\n\nx\uFFFD\uFFFD\U0001F600\n"},
      {"an escaped backslash is no escape", R"({"title":"T","content":"\\ud800"})", queued,
       "\n# T\n\n\\ud800\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The inbox is made anew for each row, so that the items collected below come from this row's
    // call alone.
    std::filesystem::remove_all(dir.path() / "gelen");
    std::filesystem::create_directory(dir.path() / "gelen");
    const auto outcome = handle_line(
        R"({"jsonrpc":"2.0","id":"c1","method":"tools/call","params":{"name":"create_note","arguments":)" +
            c.arguments + "}}",
        settings_for(dir.path()));
    // The parse in the next step needs a reply, so a missing one ends the test here.
    ASSERT_TRUE(outcome.reply);
    const json reply = json::parse(*outcome.reply);
    EXPECT_EQ(reply["id"], "c1");
    EXPECT_EQ(reply["result"]["content"][0]["text"], c.reply_text);
    std::vector<std::string> items;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "gelen"))
      items.push_back(mcp_test::read_text(entry.path()));
    // Comparing the whole list checks two things at once: exactly one file was left in the inbox,
    // with no helper file beside it, and its bytes are the expected ones. With a single entry the
    // unspecified order of the directory walk does not matter.
    EXPECT_EQ(items, std::vector<std::string>{c.item});
  }
  // A read tool gets the same text: the query comes back in the answer as it was read.
  const auto outcome = handle_line(
      R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"search_notes","arguments":{"query":"\udfffq"}}})",
      settings_for(dir.path()));
  // The quotes around the query are escaped because they stand inside a JSON text, and U+FFFD goes
  // out as its UTF-8 bytes. Finding nothing is an ordinary answer, so isError is false.
  EXPECT_EQ(outcome.reply,
            "{\"id\":9,\"jsonrpc\":\"2.0\",\"result\":{\"content\":[{\"text\":\"No notes match "
            "\\\"\uFFFDq\\\".\",\"type\":\"text\"}],\"isError\":false}}");
}

// A complete request followed by a NUL and more bytes is no request: it must not reach a tool.
TEST(McpProtocol, ARequestWithANulAfterItWritesNothing) {
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", "{}");
  std::filesystem::create_directory(dir.path() / "gelen");
  const std::string request =
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"create_note","arguments":{"title":"T"}}})";
  // Adding the NUL as a character keeps it in the string, and the bytes after it with it. A parser
  // that stops at the NUL would see a complete request and write the note.
  const auto outcome = handle_line(request + '\0' + "}garbage", settings_for(dir.path()));
  EXPECT_EQ(outcome.reply, R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "gelen"));
  // The same request without the tail is carried out, so the refusal above is the NUL's.
  handle_line(request, settings_for(dir.path()));
  EXPECT_FALSE(std::filesystem::is_empty(dir.path() / "gelen"));
}

TEST(McpProtocol, InvalidUtf8StopsTheServer) {
  mcp_test::scratch_dir dir;
  // The three lines fail in different ways: FF never occurs in UTF-8, C3 needs a continuation byte
  // but a quote follows, and ED A0 80 would encode the surrogate U+D800, which UTF-8 does not
  // allow.
  for (std::string line : {"\xFF", "{\"id\":\"\xC3\"}", "\xED\xA0\x80"}) {
    EXPECT_TRUE(handle_line(line, settings_for(dir.path())).stop);
  }
}

// A text is sent back unchecked, even "anything". A missing version, a number, or params given as
// an array fall back to 2025-06-18.
TEST(McpProtocol, InitializeEchoesOnlyATextProtocolVersion) {
  mcp_test::scratch_dir dir;
  const struct {
    const char* params;
    const char* version;
  } cases[] = {
      {R"(,"params":{"protocolVersion":"2024-11-05"})", "2024-11-05"},
      {R"(,"params":{"protocolVersion":"anything"})", "anything"},
      {"", "2025-06-18"},
      {R"(,"params":{"protocolVersion":20241105})", "2025-06-18"},
      {R"(,"params":["2024-11-05"])", "2025-06-18"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    const auto outcome =
        handle_line(std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize")") + c.params + "}",
                    settings_for(dir.path()));
    const json reply = json::parse(*outcome.reply);
    EXPECT_EQ(reply["result"]["protocolVersion"], c.version);
    EXPECT_EQ(reply["result"]["serverInfo"], json({{"name", "velora"}, {"version", "0.6.2"}}));
    EXPECT_EQ(reply["result"]["capabilities"], json({{"tools", json::object()}}));
    // The words of this platform: "computer" where a Mac would be named.
    EXPECT_EQ(reply["result"]["instructions"].get<std::string>().size(), 408u);
    EXPECT_TRUE(reply["result"]["instructions"].get<std::string>().starts_with(
        "Velora is the user's local notes app and client domain/hosting tracker on their computer. Note "
        "titles"));
  }
}

TEST(McpProtocol, CatalogueListsTheSevenToolsInOrderWithoutDefaults) {
  const json tools = velora_crm_lib::mcp::tools();
  std::vector<std::string> names;
  for (const auto& t : tools) names.push_back(t["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"list_notes", "search_notes", "read_note", "create_note",
                                             "append_to_note", "check_tasks", "upcoming_renewals"}));
  // A tool without mandatory arguments has no required member at all, not an empty list.
  EXPECT_EQ(tools[0]["inputSchema"].count("required"), 0u);
  EXPECT_EQ(tools[3]["inputSchema"]["required"], json({"title", "content"}));
  EXPECT_EQ(tools[5]["inputSchema"]["properties"]["items"],
            json({{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", 1}}));
  EXPECT_EQ(tools[6]["inputSchema"]["properties"]["days"],
            json({{"type", "integer"}, {"minimum", 1}, {"maximum", 3650}}));
  // The search runs over the dumped text, so it covers every level of the schemas. The colon
  // restricts it to a member name; a description that contains the word does not count.
  EXPECT_EQ(tools.dump().find("\"default\":"), std::string::npos);
}

TEST(McpProtocol, ToolCallWithoutIdOrWithTextArgumentsDoesNothing) {
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "dizin.json", "{}");
  std::filesystem::create_directory(dir.path() / "gelen");
  const auto settings = settings_for(dir.path());
  // Without an id the call counts as a notification: it gets no reply, and the check of the inbox
  // at the end shows that it was not carried out silently either.
  EXPECT_FALSE(
      handle_line(
          R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"create_note","arguments":{"title":"T"}}})",
          settings)
          .reply);
  // Here the arguments are a text that happens to hold JSON. It is not parsed a second time, so
  // the title inside it is not seen and the answer says that a title is required.
  const auto reply = handle_line(
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"create_note","arguments":"{\"title\":\"T\"}"}})",
      settings);
  EXPECT_NE(reply.reply->find("title is required"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "gelen"));
}

TEST(McpProtocol, WaitTimeParsing) {
  using velora_crm_lib::mcp::parse_wait_ms;
  // Accepted are decimal digits with at most one plus sign before them, up to
  // 18446744073709551615. Everything else gives 12000: white space on either side, a unit, a minus
  // sign even before 0, an empty or unset value, and the number one past the 64-bit limit.
  const struct {
    std::optional<std::string> value;
    std::uint64_t ms;
  } cases[] = {
      {"+500", 500},
      {"500", 500},
      {"0", 0},
      {"18446744073709551615", 18446744073709551615ull},
      {" 500", 12000},
      {"500 ", 12000},
      {"-1", 12000},
      {"-0", 12000},
      {"5s", 12000},
      {"", 12000},
      {"+", 12000},
      {"-", 12000},
      {"++5", 12000},
      {"18446744073709551616", 12000},
      {std::nullopt, 12000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("<unset>"));
    EXPECT_EQ(parse_wait_ms(c.value), c.ms);
  }
  const auto settings =
      velora_crm_lib::mcp::settings_from_env([](const char* name) -> std::optional<std::string> {
        // A value with a byte that is not UTF-8 counts as malformed as a whole, so the 7 before it
        // is not used. The lookup is passed in as a function, which leaves the environment of the
        // test process alone.
        if (std::string(name) == "VELORA_MCP_WAIT_MS") return std::string("7\xFF");
        if (std::string(name) == "VELORA_DATA_DIR") return std::string("/d");
        return std::nullopt;
      });
  EXPECT_EQ(settings.wait_ms, 12000u);
  EXPECT_EQ(settings.data_dir, "/d");
}

// The process loop over real pipes: line ends, the last line, invalid bytes and a closed output.
std::string serve_input(const std::string& input) {
  int in[2];
  int out[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  // Writing needs its own thread because a pipe holds far less than the 16 MiB lines sent through
  // it: on one thread the write would block before serve began to read. Closing the write end
  // afterwards is what lets serve see the end of the input.
  std::thread writer([&] {
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
  });
  mcp_test::scratch_dir dir;
  EXPECT_EQ(velora_crm_lib::mcp::serve(in[0], out[1], settings_for(dir.path())), 0);
  // The writer is joined while the read end of the input is still open. Closing that end first
  // could leave the thread writing to a pipe without a reader, which raises SIGPIPE.
  writer.join();
  ::close(in[0]);
  ::close(out[1]);
  std::string output;
  char buffer[4096];
  // This loop ends because the write end of the output was closed just before; otherwise the last
  // read would wait forever. Since reading starts after serve has returned, the replies of a test
  // must fit into the pipe's buffer, which suits the few short lines expected here.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(out[0]);
  return output;
}

const std::string pong = "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n";
// There is no line end here, in contrast to pong, so that each test can choose a line feed, a
// carriage return with it, or none.
const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
const std::string too_large =
    R"({"error":{"code":-32600,"message":"Request too large"},"id":null,"jsonrpc":"2.0"})"
    "\n";
constexpr std::size_t mib = 1024 * 1024;

TEST(McpProtocol, ServeReadsLinesUntilTheInputEndsOrIsNotUtf8) {
  // Three pings are answered: one ended by a line feed, one by both characters, and one by the end
  // of the input. The two blank lines between them give no reply.
  EXPECT_EQ(serve_input(ping + "\n" + ping + "\r\n\n\r\n" + ping), pong + pong + pong);
  // C3 must be followed by a byte from 80 to BF, and 28 is not one. The loop ends at that line, so
  // the valid ping after it stays unanswered.
  EXPECT_EQ(serve_input(ping + "\n\xC3\x28\n" + ping + "\n"), pong);
  EXPECT_EQ(serve_input(""), "");
}

// A request line may hold 16 MiB, its line end not counted; a longer one is answered with an error and
// skipped up to its line feed, and the lines after it are served as usual.
TEST(McpProtocol, OverlongLinesAreRefusedAndSkipped) {
  // Trailing spaces are JSON white space, so the padded line remains a valid ping and its length
  // alone decides. The length must not be below that of ping, as the subtraction is unsigned.
  const auto padded = [](std::size_t length) { return ping + std::string(length - ping.size(), ' '); };
  const std::size_t limit = 16 * mib;
  // The two lines of exactly 16 MiB are served, one with a carriage return as well, so neither end
  // character counts. One byte more is refused. The 40 MiB line is more than two limits long and
  // still gets a single error, and the last overlong line is refused although no line feed follows
  // it.
  EXPECT_EQ(serve_input(padded(limit) + "\n" + padded(limit) + "\r\n" + padded(limit + 1) + "\n" + ping +
                        "\n" + padded(40 * mib) + "\n" + ping + "\n" + padded(limit + 1)),
            pong + pong + too_large + pong + too_large + pong + too_large);
}

// However large a request, the server answers it within a bounded address space, goes on with the next line
// and writes nothing to standard error: the line limit refuses a 100 MiB query, a search for a 15 MiB one
// needs memory for the query a few times over, and memory running out in the middle of a request is an error
// answer.
TEST(McpProtocol, HugeQueriesInABoundedAddressSpace) {
  mcp_test::scratch_dir dir;
  mcp_test::write_text(dir.path() / "paylasim.json", R"({"notlar":[{"baslik":"Plan","icerik":"qqq"}]})");
  const struct {
    const char* label;
    std::size_t query;
    // The server starts in about 40 MiB, so a limit of 100 MiB leaves about 60 MiB, four times the
    // 15 MiB query, and the search runs out. With 256 MiB the same query is answered.
    std::size_t address_space;
    // Just the beginning of the reply is given, since a search answer repeats the whole query. For
    // the case without memory it stops before the id, so either a null or the request's id passes.
    std::string reply_start;
  } cases[] = {
      {"100 MiB query", 100 * mib, 512 * mib, too_large},
      {"15 MiB query", 15 * mib, 256 * mib,
       R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"No notes match \"qqqqqqqq)"},
      {"memory runs out", 15 * mib, 100 * mib,
       R"({"error":{"code":-32603,"message":"Internal error"},"id":)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The limit on address space applies to a whole process, so the server runs as a child and the
    // test keeps its own memory. The 60 seconds are processor time.
    const auto run = mcp_test::run_server(
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"search_notes","arguments":{"query":")" +
            std::string(c.query, 'q') + "\"}}}\n" + ping + "\n",
        dir.path(), c.address_space, 60);
    EXPECT_TRUE(run.exited_with(0)) << "wait status " << run.wait_status;
    EXPECT_EQ(run.error_output, "");
    const std::string& replies = run.output;
    EXPECT_TRUE(replies.starts_with(c.reply_start)) << replies.substr(0, 120);
    // The ping after the huge request must be answered on a line of its own, which shows that the
    // server went on. Together with the count of two line feeds this rules out any extra or broken
    // line.
    EXPECT_TRUE(replies.ends_with("}\n" + pong));
    EXPECT_EQ(std::count(replies.begin(), replies.end(), '\n'), 2);
  }
}

TEST(McpProtocol, ServeEndsQuietlyWhenTheOutputIsClosed) {
  int in[2];
  int out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);
  const std::string input =
      "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"ping\"}"
      "\n";
  ASSERT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(in[1]);
  // The reading end is already closed, so the first reply raises SIGPIPE, whose default action
  // would kill the test process. Ignored, it turns into a failed write, which serve must treat as
  // a normal end and return 0. The setting holds for the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  mcp_test::scratch_dir dir;
  EXPECT_EQ(velora_crm_lib::mcp::serve(in[0], out[1], settings_for(dir.path())), 0);
  ::close(in[0]);
  ::close(out[1]);
}

}  // namespace
