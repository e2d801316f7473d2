#!/usr/bin/env bash
# Record list benchmark: FindAddTail of N key ID names in ascending order against the same
# names shuffled, for N = 10,000, 20,000, 40,000 and 80,000, through the DLL's exports.
#
#   bench/reclist.sh [BUILD_DIR]          (default: build/; QEL_BENCH_REPEAT=N runs, default 3)
#
# The target: 40,000 sorted names take at most 3 times the same names shuffled, and the time
# grows like n log n: from n to 2n by about 2*log(2n)/log(n), not by 4 as a chain would.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
repeat=${QEL_BENCH_REPEAT:-3}
sizes=(10000 20000 40000 80000)
target_size=40000
target_ratio=3

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -j2 -C "$build" reclist_bench >/dev/null

"$build/wine-prefix.sh" start
trap '"$build/wine-prefix.sh" stop' EXIT
out=$("$build/wine-exec.sh" "$build/bin/reclist_bench.exe" --repeat "$repeat" "${sizes[@]}")
printf '%s\n' "$out" | grep -v '^summary'

echo
printf '%s\n' "$out" | grep '^summary' | cut -f2- |
    awk -F'\t' -v target="$target_size" -v ratio="$target_ratio" '
    BEGIN {
        printf "%8s %11s %11s %7s %15s %15s %9s\n", "N", "sorted ms", "shuffled ms", "ratio",
            "sorted x/2n", "shuffled x/2n", "n log n"
    }
    {
        n[NR] = $1; s[NR] = $2; r[NR] = $3
        if (NR == 1) {
            printf "%8d %11.2f %11.2f %7.2f %15s %15s %9s\n", $1, $2, $3, $2 / $3, "", "", ""
        } else {
            expect = 2 * log(n[NR]) / log(n[NR - 1])
            printf "%8d %11.2f %11.2f %7.2f %15.2f %15.2f %9.2f\n", $1, $2, $3, $2 / $3,
                s[NR] / s[NR - 1], r[NR] / r[NR - 1], expect
        }
        if ($1 == target) verdict = $2 / $3
    }
    END {
        printf "\nx/2n: t(2n)/t(n) against the n log n expectation 2*log(2n)/log(n); a chain grows by 4\n"
        if (verdict != "")
            printf "at %d names: sorted %.2fx shuffled; target at most %dx (%s)\n", target, verdict, ratio,
                verdict <= ratio ? "met" : "MISSED"
    }'
