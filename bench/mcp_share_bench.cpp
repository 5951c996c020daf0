// The read tools against reading and parsing the share file once: a first call (the file read afresh) and a
// repeated call on the unchanged file, at 1,000, 5,000 and 10,000 notes; the first search against the first
// list call at 5,000 and 50,000; the memory of one kept file; and the time from start to the initialize
// answer.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <poll.h>
#include <simdjson.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "common/file_io.h"
#include "mcp/server.h"
#include "mcp/share_file.h"
#include "mcp_share_data.h"

extern char** environ;

namespace {

// Two folders per size holding the same share file: calls that alternate between them read and parse it every
// time; calls on one folder reuse what was kept.
std::map<std::pair<int, int>, std::filesystem::path> made;

std::filesystem::path data_dir(int notes, int copy = 0) {
  auto& dir = made[{notes, copy}];
  if (dir.empty()) {
    dir = std::filesystem::temp_directory_path() /
          ("velora-bench-" + std::to_string(notes) + "-" + std::to_string(copy));
    const auto bytes = mcp_bench::write_share_file(dir, notes);
    if (copy == 0) std::printf("share file of %d notes: %.1f MB\n", notes, static_cast<double>(bytes) / 1e6);
  }
  return dir;
}

void parse_once(benchmark::State& state) {
  const auto dir = data_dir(static_cast<int>(state.range(0)));
  simdjson::dom::parser parser;
  for (auto _ : state) {
    auto text = velora_crm_lib::files::read_file(dir / "paylasim.json", simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    if (parser.parse(text.value()).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
}

// The calls measured: 0 list_notes; search_notes with 1 a query that matches nothing (every note is looked
// at), 2 one whose letters only non-ASCII text can hold, so no note can be skipped unfolded (the slowest
// case), 3 a common word (30 hits come early), 4 common words in an order no note holds (every byte pair is
// common, so each body is scanned).
const char* const call_names[] = {"list_notes", "search_notes, no hit",
                                  "search_notes, non-ASCII letters only", "search_notes, common word",
                                  "search_notes, common words, no hit"};

velora_crm_lib::mcp::tool_reply call_number(const std::filesystem::path& dir, std::int64_t which) {
  static const char* const queries[] = {"Zzqx Yok", "\u00e7\u0131\u011f", "toplant\u0131",
                                        "fatura toplant\u0131 fatura toplant\u0131"};
  if (which == 0) return velora_crm_lib::mcp::call(dir, "list_notes", nlohmann::json::object(), 0);
  return velora_crm_lib::mcp::call(dir, "search_notes", {{"query", queries[which - 1]}}, 0);
}

// After the app publishes a new file: each call meets another file than the last one kept.
void changed_call(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  const std::filesystem::path dirs[] = {data_dir(notes, 0), data_dir(notes, 1)};
  int turn = 0;
  for (auto _ : state) {
    auto reply = call_number(dirs[turn ^= 1], state.range(1));
    benchmark::DoNotOptimize(reply);
  }
}

void repeated_call(benchmark::State& state) {
  const auto dir = data_dir(static_cast<int>(state.range(0)));
  benchmark::DoNotOptimize(call_number(dir, state.range(1)));  // the first call, not measured
  for (auto _ : state) {
    auto reply = call_number(dir, state.range(1));
    benchmark::DoNotOptimize(reply);
  }
}

// Heap bytes in use, whether from the heap proper or mapped one block at a time.
std::size_t heap_in_use() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// What keeping the parsed file costs, against its size: the heap in use with it kept, less without.
void print_kept_memory(int notes) {
  const auto dir = data_dir(notes);
  const auto empty = std::filesystem::temp_directory_path() / "velora-bench-empty";
  std::filesystem::create_directories(empty);
  (void)velora_crm_lib::mcp::load_share(empty);  // no share file there: nothing is kept
  ::malloc_trim(0);
  const std::size_t before = heap_in_use();
  (void)velora_crm_lib::mcp::load_share(dir);
  const std::size_t after = heap_in_use();
  (void)velora_crm_lib::mcp::call(dir, "search_notes", {{"query", "x"}}, 0);
  const std::size_t searched = heap_in_use();
  const auto size = static_cast<double>(std::filesystem::file_size(dir / "paylasim.json"));
  std::printf(
      "%5d notes: kept share file %.1f MB for a %.1f MB file, ratio %.2f (goal <= 2); with the "
      "forms a search keeps %.1f MB, ratio %.2f\n",
      notes, static_cast<double>(after - before) / 1e6, size / 1e6,
      static_cast<double>(after - before) / size, static_cast<double>(searched - before) / 1e6,
      static_cast<double>(searched - before) / size);
  std::filesystem::remove_all(empty);
}

// The executable beside the bench folder, started as the tool server on a data folder, one line at a time.
class server_process {
 public:
  explicit server_process(const std::filesystem::path& data_dir) {
    const auto exe =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "velora-crm";
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string arg0 = exe.string();
    std::string arg1 = "--mcp";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
    env_text.push_back("VELORA_DATA_DIR=" + data_dir.string());
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~server_process() {
    ::close(in_);
    ::close(out_);
    ::waitpid(pid_, nullptr, 0);
  }
  server_process(const server_process&) = delete;
  server_process& operator=(const server_process&) = delete;

  // Sends one request line and waits for the answer line.
  void ask(const std::string& line) {
    if (::write(in_, line.data(), line.size()) < 0) std::abort();
    while (pending_.find('\n') == std::string::npos) {
      char buffer[1 << 16];
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) std::abort();
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    pending_.erase(0, pending_.find('\n') + 1);
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

std::string request_line(std::int64_t which) {
  static const char* const queries[] = {"Zzqx Yok", "\u00e7\u0131\u011f", "toplant\u0131",
                                        "fatura toplant\u0131 fatura toplant\u0131"};
  nlohmann::json params = {{"name", which == 0 ? "list_notes" : "search_notes"}};
  params["arguments"] = which == 0 ? nlohmann::json::object() : nlohmann::json{{"query", queries[which - 1]}};
  return nlohmann::json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"}, {"params", params}}.dump() +
         "\n";
}

// The first tool call of a server process, after it has answered a ping: the file read and parsed afresh.
void first_call(benchmark::State& state) {
  const auto dir = data_dir(static_cast<int>(state.range(0)));
  const std::string request = request_line(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    {
      server_process server(dir);
      server.ask(R"({"jsonrpc":"2.0","id":0,"method":"ping"})"
                 "\n");
      state.ResumeTiming();
      server.ask(request);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

// From the start of the process to the answer of initialize.
void start_to_initialize(benchmark::State& state) {
  const auto dir = data_dir(1000);
  for (auto _ : state) {
    {
      server_process server(dir);
      server.ask(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"
                 "\n");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

BENCHMARK(parse_once)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(first_call)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The first search of a large share against the first list call, both in a new server process: the search's
// folding must not cost more than the reading of the file that both pay.
BENCHMARK(first_call)
    ->ArgsProduct({{5000, 50000}, {0, 1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(changed_call)->ArgsProduct({{1000, 5000, 10000}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(repeated_call)->ArgsProduct({{1000, 5000, 10000}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(start_to_initialize)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers each run's real time so the ratio can be printed at the end.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%5s  %-38s %9s %13s %11s %10s %14s %17s\n", "notes", "call", "first ms", "changed file",
              "repeated ms", "parse ms", "first / parse", "repeated / parse");
  for (const char* n : {"1000", "5000", "10000"}) {
    const double parse = reporter.ms[std::string("parse_once/") + n];
    if (parse <= 0) continue;
    for (int c = 0; c < 5; ++c) {
      const std::string args = std::string(n) + "/" + std::to_string(c);
      const double first = reporter.ms["first_call/" + args + "/real_time"];
      const double changed = reporter.ms["changed_call/" + args];
      const double repeated = reporter.ms["repeated_call/" + args];
      std::printf("%5s  %-38s %9.2f %13.2f %11.3f %10.2f %14.2f %17.3f\n", n, call_names[c], first, changed,
                  repeated, parse, first / parse, repeated / parse);
    }
  }
  std::printf(
      "first: the first call of a new server process; changed file: a call after the file was replaced; "
      "repeated: a call on the unchanged file\ngoals: repeated / parse <= 0.2; the first call as before the "
      "cache\n");
  // Growth of the repeated calls against the parse: twice the notes should cost about twice the time.
  for (int c = 1; c < 5; ++c) {
    const double at5 = reporter.ms["repeated_call/5000/" + std::to_string(c)];
    const double at10 = reporter.ms["repeated_call/10000/" + std::to_string(c)];
    const double parse5 = reporter.ms["parse_once/5000"];
    const double parse10 = reporter.ms["parse_once/10000"];
    if (at5 > 0 && parse5 > 0) {
      std::printf("%-38s 5,000 -> 10,000 notes: repeated x%.2f, parse x%.2f\n", call_names[c], at10 / at5,
                  parse10 / parse5);
    }
  }
  std::printf(
      "\nthe first search_notes against the first list_notes, each in a new server process (goal: at most "
      "2x)\n");
  for (const char* n : {"5000", "50000"}) {
    const auto first = [&](int c) {
      return reporter
          .ms[std::string("first_call/") + n + "/" + std::to_string(c) + "/min_time:2.000/real_time"];
    };
    const double list = first(0);
    if (list <= 0) continue;
    std::printf(
        "%5s notes: list_notes %.1f ms; search_notes, no hit %.1f ms (x%.2f: %s); common word %.1f ms "
        "(x%.2f: %s)\n",
        n, list, first(1), first(1) / list, first(1) <= 2 * list ? "met" : "NOT met", first(3),
        first(3) / list, first(3) <= 2 * list ? "met" : "NOT met");
  }
  for (int notes : {1000, 10000}) print_kept_memory(notes);
  std::printf("start to initialize answer: %.2f ms (goal: a few ms)\n",
              reporter.ms["start_to_initialize/real_time"]);
  benchmark::Shutdown();
  for (const auto& [key, dir] : made) std::filesystem::remove_all(dir);
  return 0;
}
