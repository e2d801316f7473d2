#!/usr/bin/env bash
# Fuzzes each target for a while into a scratch directory, starting from the seeds, the
# kept corpus and the regressions, then merges what it found into fuzz/corpus/TARGET:
# libFuzzer's -merge=1 keeps the smallest set of inputs that reaches every feature the
# seeds and regressions do not reach already, so the kept corpus is minimized on every run.
# The executions of every run are added to the ledger fuzz/corpus/EXECUTIONS, and how its
# coverage grew as it went to fuzz/corpus/GROWTH (fuzz/growth.sh reads it). Runs of both
# widths may go on at once (fuzz/campaign.sh): the merge and the ledgers are taken in turn.
#
#   fuzz/merge-corpus.sh [--m32] SECONDS_PER_TARGET [TARGET...]     (default: all targets)
#
# One target at a time. A failing run merges nothing: it leaves its input in
# BUILD/crashes/, counts as failed in the ledger and the script exits non-zero.
# Environment: FUZZ_BUILD (default fuzz/build, or fuzz/build32 with --m32), FUZZ_ARGS.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzz_env.sh"

width=64
if [ "${1:-}" = "--m32" ]; then
    width=32
    shift
fi
if ! [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [--m32] SECONDS_PER_TARGET [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)

build=$(fuzz_build_dir $width)
fuzz_build "$build" $width

ledger=$here/corpus/EXECUTIONS
growth=$here/corpus/GROWTH
mkdir -p "$build/crashes" "$here/corpus"
# one merge or ledger update at a time, whichever width runs
exec 9>"$here/.corpus.lock"
[ -f "$ledger" ] || printf '# Fuzzing runs of fuzz/merge-corpus.sh, added up: target, width, executions, runs, failed runs\n' >"$ledger"
[ -f "$growth" ] || printf '%s\n' \
    "# Coverage as each run of fuzz/merge-corpus.sh went: target, width, the executions in the ledger before" \
    "# the run, the run's executions, the edges and features when it began, then the edges and features at" \
    "# each tenth of its executions (libFuzzer's cov: and ft:)." >"$growth"

# executed TARGET: the executions in the ledger so far for the target in this width
executed()
{
    awk -v key="$1 $width" '$1 " " $2 == key { print $3; found = 1 } END { if (!found) print 0 }' "$ledger"
}

# record TARGET EXECUTIONS FAILED: adds one run to the target's line of the ledger
record()
{
    local key="$1 $width"
    awk -v key="$key" -v execs="$2" -v failed="$3" '
        $1 " " $2 == key { $3 += execs; $4 += 1; $5 += failed; found = 1 }
        { print }
        END { if (!found) print key, execs, 1, failed }' "$ledger" >"$ledger.new"
    mv "$ledger.new" "$ledger"
}

# executions LOG: the number of inputs a run executed, from its final statistics, or from
# its last status line when it stopped at a fault
executions()
{
    local n
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1)
    [ -n "$n" ] || n=$(grep -o '^#[0-9]*' "$1" | tail -n 1 | tr -d '#')
    echo "${n:-0}"
}

# trajectory LOG EXECUTIONS: the edges and features when the run began, then at each tenth
# of its executions: from its status lines (#N INITED/NEW/REDUCE/pulse/DONE cov: C ft: F),
# the last one at or before each tenth
trajectory()
{
    awk -v total="$2" '
        /^#[0-9]+/ && / cov: / {
            for (i = 1; i <= NF; i++) {
                if ($i == "cov:") c = $(i + 1)
                if ($i == "ft:") f = $(i + 1)
            }
            if ($2 == "INITED" && !inited) { ic = c; if_ = f; inited = 1 }
            lines++; at[lines] = substr($1, 2) + 0; cov[lines] = c; ft[lines] = f
        }
        END {
            out = (inited ? ic : 0) " " (inited ? if_ : 0)
            j = 0; lc = (inited ? ic : 0); lf = (inited ? if_ : 0)
            for (k = 1; k <= 10; k++) {
                point = total * k / 10
                while (j < lines && at[j + 1] <= point) { j++; lc = cov[j]; lf = ft[j] }
                if (k == 10 && j < lines) { lc = cov[lines]; lf = ft[lines] }
                out = out " " lc " " lf
            }
            print out
        }' "$1"
}

status=0
for t in "${targets[@]}"; do
    scratch=$(mktemp -d)
    mkdir "$scratch/found" "$scratch/merged"
    mapfile -t inputs < <(fuzz_inputs "$build" "$t")
    log=$build/merge-$t.log
    echo "== fuzz $t ($width-bit) for $seconds s"
    failed=0
    # the processor time too: on a shared machine executions per second of it say more
    # than per second of the clock
    # shellcheck disable=SC2046,SC2086
    { TIMEFORMAT='%U %S'; time "$build/fuzz_$t" -max_total_time="$seconds" $(fuzz_options "$t") \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" ${FUZZ_ARGS:-} \
        "$scratch/found" "${inputs[@]}" >"$log" 2>&1; } 2>"$scratch/cpu" || failed=1
    execs=$(executions "$log")
    flock 9
    before=$(executed "$t")
    record "$t" "$execs" $failed
    echo "$t $width $before $execs $(trajectory "$log" "$execs")" >>"$growth"
    flock -u 9
    cpu=$(awk '{ print $1 + $2 }' "$scratch/cpu")
    echo "   $execs executions in $cpu s of processor time ($(awk -v n="$execs" -v c="$cpu" 'BEGIN { printf "%d", (c > 0 ? n / c : 0) }')/s)," \
         "$(sed -n 's/^stat::average_exec_per_sec: */exec\/s /p; s/^stat::peak_rss_mb: */peak RSS MB /p' "$log" | paste -sd ' ')"
    if [ $failed -eq 1 ]; then
        tail -n 30 "$log" >&2
        echo "$t failed (whole log: $log; input in $build/crashes/)" >&2
        status=1
        rm -rf "$scratch"
        continue
    fi
    flock 9
    # the seeds and regressions run on every replay anyway: they go first, so that the
    # merge keeps only what they do not already reach, and are taken out again after it
    for dir in "$build/seeds/$t" "$here/regress/$t"; do
        [ -d "$dir" ] && find "$dir" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$scratch/merged/" \;
    done
    find "$scratch/merged" -type f -exec mv {} {}.always \;
    kept=()
    [ -d "$here/corpus/$t" ] && kept=("$here/corpus/$t")
    # shellcheck disable=SC2046
    "$build/fuzz_$t" -merge=1 $(fuzz_options "$t") "$scratch/merged" "${kept[@]}" "$scratch/found" \
        >>"$log" 2>&1
    rm -f "$scratch/merged"/*.always
    rm -rf "$here/corpus/$t"
    mkdir -p "$here/corpus/$t"
    find "$scratch/merged" -type f -exec mv {} "$here/corpus/$t/" \;
    echo "   corpus: $(find "$here/corpus/$t" -type f | wc -l) files, $(cat "$here/corpus/$t"/* 2>/dev/null | wc -c) bytes"
    flock -u 9
    rm -rf "$scratch"
done
exit $status
