#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs every one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELORA_BUILD_TESTS=OFF -DVELORA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
for b in build-bench/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue  # CMake leaves folders there too
  echo "=== $(basename "$b")"
  "$b"
done
# Benchmarks that are scripts (front end, whole-process timings): bench/*.sh.
for s in bench/*.sh; do
  [ -e "$s" ] || continue
  echo "=== $(basename "$s" .sh)"
  bash "$s"
done
