#!/usr/bin/env bash
# Where each fuzz target stands: its executions in the ledger (fuzz/corpus/EXECUTIONS) against
# the goal of its width (100 million as 64-bit code, 10 million as 32-bit code), and what the
# last tenth of its executions added to its coverage, from the runs in fuzz/corpus/GROWTH:
# edges and features (libFuzzer's cov: and ft:). "-" where the runs recorded there do not
# reach back to the start of the last tenth.
#
#   fuzz/growth.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ledger=$here/corpus/EXECUTIONS
growth=$here/corpus/GROWTH
[ -f "$growth" ] || growth=/dev/null

awk '
    FNR == 1 { file++ }
    /^#/ { next }
    file == 1 { key = $1 " " $2; total[key] = $3; keys[++n] = key; next }
    file == 2 {
        key = $1 " " $2; r = ++runs[key]
        before[key, r] = $3; execs[key, r] = $4
        for (i = 5; i <= NF; i++) point[key, r, i - 5] = $i  # 0,1: began; 2k,2k+1: at tenth k
    }
    END {
        printf "%-14s %5s %14s %6s %8s  %s\n", "target", "width", "executions", "goal", "reached", "last tenth added"
        for (k = 1; k <= n; k++) {
            key = keys[k]; split(key, part, " ")
            goal = part[2] == 64 ? 100000000 : 10000000
            from = total[key] * 0.9; dc = 0; df = 0; known = 0
            for (r = 1; r <= runs[key]; r++) {
                b = before[key, r]; e = execs[key, r]
                if (b + e <= from) continue
                if (b <= from) known = 1
                # the tenth of this run at or before where the last tenth begins
                t = b >= from || e == 0 ? 0 : int((from - b) * 10 / e)
                c0 = t == 0 ? point[key, r, 0] : point[key, r, 2 * t]
                f0 = t == 0 ? point[key, r, 1] : point[key, r, 2 * t + 1]
                dc += point[key, r, 20] - c0; df += point[key, r, 21] - f0
            }
            added = known ? sprintf("%d edges, %d features", dc, df) : "-"
            printf "%-14s %5s %14d %6s %7.0f%%  %s\n", part[1], part[2], total[key], (goal / 1000000) "M", \
                100 * total[key] / goal, added
        }
    }' "$ledger" "$growth"
