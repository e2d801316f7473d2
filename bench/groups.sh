#!/usr/bin/env bash
# Group expansion benchmark: GetSelectedKeys on group files of 1,000 groups of 20 members
# and on chains 10,000 deep, against a plain read of the same file, in one process under
# Wine.
#
#   bench/groups.sh [BUILD_DIR]          (default: build/; QEL_BENCH_REPEAT=N runs, default 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
repeat=${QEL_BENCH_REPEAT:-5}

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -j2 -C "$build" group_bench >/dev/null

"$build/wine-prefix.sh" start
trap '"$build/wine-prefix.sh" stop' EXIT
"$build/wine-exec.sh" "$build/bin/group_bench.exe" --repeat "$repeat"
