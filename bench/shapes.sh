#!/usr/bin/env bash
# Input shapes benchmark: the cost per byte of the worst shapes of keyring and group file
# against a well-formed one of the same size, each shape at two sizes, in one process under
# Wine (shapes_bench). Keyrings: 100,000 signatures on one user ID, 40,000 user IDs on one
# key, a million small packets (trust packets in a key, empty packets in a key of a later
# version, stray packets where a key should start), keys valid and damaged in turn, keys
# each followed by a stray packet (with the message boxes stood in for, then once more with
# real boxes answered at small sizes); read by CountKeys, the walk and FillListBoxWithKeys
# through the DLL. Group files: a chain 10,000 deep, a ring of 10,000, 100 groups each
# holding all others, 10,000 groups whose names differ only at the end; expanded by
# GetSelectedKeys and listed by FillListBoxWithGroups. The reference keyring is the start
# of genkeyrings' keyring of 100,000 keys, cut at a key.
#
#   bench/shapes.sh [BUILD_DIR]          (default: build/; QEL_BENCH_REPEAT=N runs, default 7)
#
# The expectation: every shape within 10 times the reference's cost per byte, and its time
# growing with its size (growth / size at most 1.5). A key list fill is judged on its growth
# and, as bench/keylist.sh judges it, against the walk and the same lines added to the same
# list boxes without the library ("its lines alone", at most 1.3 times the two together):
# its cost per byte is the list boxes', and a shape of many short user IDs has
# many more lines per byte than a real keyring. Under Wine the list boxes' cost per line
# grows with their length, in the well-formed rows as well. On a loaded machine the growth
# of runs of a few ms is noisy: compare with the well-formed rows' growth printed beside it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
data=$root/bench/data
repeat=${QEL_BENCH_REPEAT:-7}

bash "$root/bench/make-keyrings.sh"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -j2 -C "$build" shapes_bench qelw2x_32 >/dev/null

"$build/wine-prefix.sh" start
trap '"$build/wine-prefix.sh" stop' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
out=$("$build/wine-exec.sh" "$build/bin/shapes_bench.exe" --repeat "$repeat" "$data/keyring-100000.pkr" \
    2>"$build/shapes-bench.err")
printf '%s\n' "$out" | grep -v '^verdict'
echo
echo "message boxes answered on screen: $(grep -c 'message box' "$build/shapes-bench.err" || true)"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg); $(($(date +%s) - start)) s"

IFS=$'\t' read -r _ ratio growth fill <<<"$(printf '%s\n' "$out" | grep '^verdict')"
awk -v r="$ratio" -v g="$growth" -v f="$fill" 'BEGIN {
    split(r, a, " "); split(g, b, " ")
    n = split(f, c, " ")
    printf "%s (%s)\n%s (%s)\n%s (%s)\n", r, a[4] + 0 <= 10 ? "met" : "MISSED", g, b[5] + 0 <= 1.5 ? "met" : "MISSED",
        f, c[n] + 0 <= 1.3 ? "met" : "MISSED"
}'
