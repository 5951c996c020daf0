// search_notes against reading and parsing the share file once, and the time from start to the initialize
// answer.
#include <benchmark/benchmark.h>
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
#include "mcp_share_data.h"

extern char** environ;

namespace {

std::map<int, std::filesystem::path> made;

std::filesystem::path data_dir(int notes) {
  auto& dir = made[notes];
  if (dir.empty()) {
    dir = std::filesystem::temp_directory_path() / ("velora-bench-" + std::to_string(notes));
    const auto bytes = mcp_bench::write_share_file(dir, notes);
    std::printf("share file of %d notes: %.1f MB\n", notes, static_cast<double>(bytes) / 1e6);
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

// 0: a query that matches nothing (every note is looked at); 1: one whose letters only non-ASCII text can
// hold, so no note can be skipped unfolded (the slowest case); 2: a common word (30 hits come early).
const char* const queries[] = {"Zzqx Yok", "\u00e7\u0131\u011f", "toplant\u0131"};

void search_notes(benchmark::State& state) {
  const auto dir = data_dir(static_cast<int>(state.range(0)));
  const nlohmann::json arguments = {{"query", queries[state.range(1)]}};
  for (auto _ : state) {
    auto reply = velora_crm_lib::mcp::call(dir, "search_notes", arguments, 0);
    benchmark::DoNotOptimize(reply);
  }
}

// Spawns the executable beside the bench folder and waits for the first reply line.
void start_to_initialize(benchmark::State& state) {
  const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "velora-crm";
  const std::string request =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"
      "\n";
  for (auto _ : state) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) state.SkipWithError("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string arg0 = exe.string();
    std::string arg1 = "--mcp";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) state.SkipWithError("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (::write(in[1], request.data(), request.size()) < 0) state.SkipWithError("write");
    char buffer[4096];
    std::string got;
    while (got.find('\n') == std::string::npos) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    state.PauseTiming();
    ::close(in[1]);
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    state.ResumeTiming();
  }
}

BENCHMARK(parse_once)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(search_notes)->ArgsProduct({{1000, 10000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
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
  const char* query_names[] = {"no hit", "non-ASCII letters only", "common word"};
  for (const char* n : {"1000", "10000"}) {
    const double parse = reporter.ms[std::string("parse_once/") + n];
    if (parse <= 0) continue;
    for (int q = 0; q < 3; ++q) {
      const double search = reporter.ms[std::string("search_notes/") + n + "/" + std::to_string(q)];
      std::printf("%s notes, %s: parse %.2f ms, search_notes %.2f ms, ratio %.2f (goal <= 3)\n", n,
                  query_names[q], parse, search, search / parse);
    }
  }
  std::printf("start to initialize answer: %.2f ms (goal: a few ms)\n",
              reporter.ms["start_to_initialize/real_time"]);
  benchmark::Shutdown();
  for (const auto& [notes, dir] : made) std::filesystem::remove_all(dir);
  return 0;
}
