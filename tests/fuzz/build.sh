#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the address and undefined-behaviour sanitizers into build-fuzz/.
# Objects are compiled in parallel and kept while their source and every header are older.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$out/obj"
export CXX=${FUZZ_CXX:-clang++-14}
export FLAGS="-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -Isrc -Itests/fuzz $(pkg-config --cflags icu-uc icu-i18n simdjson nlohmann_json)"
export OUT=$out
newest_header=$(find src tests/fuzz -name '*.h' -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2)
export NEWEST_HEADER=$newest_header

compile() {
  local src=$1
  local obj
  obj="$OUT/obj/$(echo "$src" | tr '/' '_').o"
  if [ -f "$obj" ] && [ "$obj" -nt "$src" ] && [ "$obj" -nt "$NEWEST_HEADER" ]; then return 0; fi
  # shellcheck disable=SC2086
  $CXX $FLAGS -c "$src" -o "$obj"
}
export -f compile

printf '%s\n' src/common/*.cpp src/mcp/*.cpp tests/fuzz/*_fuzzer.cpp | xargs -P "$(nproc)" -I{} bash -c 'compile {}'

libs=$(pkg-config --libs icu-uc icu-i18n simdjson)
shared=()
for src in src/common/*.cpp src/mcp/*.cpp; do shared+=("$out/obj/$(echo "$src" | tr '/' '_').o"); done
for target in mcp_line_fuzzer share_file_fuzzer; do
  # shellcheck disable=SC2086
  "$CXX" -fsanitize=fuzzer,address,undefined "${shared[@]}" "$out/obj/tests_fuzz_$target.cpp.o" $libs -o "$out/$target"
done
