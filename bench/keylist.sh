#!/usr/bin/env bash
# Key list benchmark: FillListBoxWithKeys for keyrings of 1,000, 10,000 and 100,000 keys,
# into list boxes made like the key selection dialog's, against the reader's walk alone and
# adding the same lines to the same list boxes alone, measured in one run.
#
#   bench/keylist.sh [BUILD_DIR]          (default: build/; QEL_BENCH_REPEAT=N runs, default 3)
#
# The target: at 100,000 keys the fill takes at most 1.3 times the two references together,
# into the lists of a shown window and into those of a window not shown yet (a dialog's lists
# at its WM_INITDIALOG).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
data=$root/bench/data
repeat=${QEL_BENCH_REPEAT:-3}
sizes=(1000 10000 100000)

bash "$root/bench/make-keyrings.sh"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -j2 -C "$build" keylist_bench >/dev/null

"$build/wine-prefix.sh" start
trap '"$build/wine-prefix.sh" stop' EXIT

rows=()
for n in "${sizes[@]}"; do
    echo
    out=$("$build/wine-exec.sh" "$build/bin/keylist_bench.exe" --repeat "$repeat" "$data/keyring-$n.pkr")
    printf '%s\n' "$out" | grep -v '^summary'
    rows+=("$(printf '%s\n' "$out" | grep '^summary' | cut -f2-)")
done

echo
printf '%28s | %30s | %30s\n' '' 'shown window' 'window not shown yet'
printf '%8s %8s %10s | %10s %10s %8s | %10s %10s %8s\n' keys lines 'walk ms' 'lines ms' 'fill ms' 'x' \
    'lines ms' 'fill ms' 'x'
for row in "${rows[@]}"; do
    IFS=$'\t' read -r keys lines walk add fill ratio add2 fill2 ratio2 <<<"$row"
    printf '%8s %8s %10s | %10s %10s %8s | %10s %10s %8s\n' "$keys" "$lines" "$walk" "$add" "$fill" "$ratio" \
        "$add2" "$fill2" "$ratio2"
done

IFS=$'\t' read -r keys _ _ _ _ ratio _ _ ratio2 <<<"${rows[-1]}"
echo
awk -v n="$keys" -v r="$ratio" -v r2="$ratio2" 'BEGIN {
    printf "at %s keys: the fill takes %.2fx (shown) and %.2fx (not shown yet) the walk and the lines together; target at most 1.3x (%s)\n",
        n, r, r2, (r <= 1.3 && r2 <= 1.3) ? "met" : "MISSED"
}'
