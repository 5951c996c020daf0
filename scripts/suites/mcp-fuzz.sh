#!/usr/bin/env bash
# Fuzzes the tool server's line handler and share-file reader for a fixed time each, starting from the committed
# seed corpora. New inputs go to a scratch corpus so the committed seeds stay as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
LINE_SECONDS=${MCP_FUZZ_LINE_SECONDS:-40}
SHARE_SECONDS=${MCP_FUZZ_SHARE_SECONDS:-20}
bash tests/fuzz/build.sh
out=${FUZZ_BUILD_DIR:-build-fuzz}
passed=0
failed=0
run() {
  local target=$1 seeds=$2 seconds=$3
  local work="$out/corpus-$target"
  mkdir -p "$work"
  if "$out/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/$target-" "$work" "$seeds" >"$out/$target.log" 2>&1; then
    passed=$((passed + 1))
    echo "$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$') inputs in ${seconds}s, no failure"
  else
    echo "$target: FAILED (see $out/$target.log)"
    tail -40 "$out/$target.log"
    failed=$((failed + 1))
  fi
}
run mcp_line_fuzzer tests/fuzz/corpus/mcp_line "$LINE_SECONDS"
run share_file_fuzzer tests/fuzz/corpus/share_file "$SHARE_SECONDS"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
