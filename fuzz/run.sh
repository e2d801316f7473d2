#!/usr/bin/env bash
# Builds the native sanitizer build of the platform-free code and fuzzes each target for a
# bounded time from the generated seeds; without libFuzzer (or with --replay) it only runs
# the seeds, the corpus kept so far and fuzz/regress/ once through the plain driver.
#
#   fuzz/run.sh [--replay] [SECONDS_PER_TARGET] [TARGET...]      (default: 60 s, all targets)
#
# Environment: FUZZ_BUILD (build directory, default fuzz/build), FUZZ_ARGS (more libFuzzer
# options). The corpus grows in $FUZZ_BUILD/corpus/TARGET; a failing input is written to
# $FUZZ_BUILD/crashes/ and the script exits non-zero. Replay one with
#   $FUZZ_BUILD/replay_TARGET FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD:-$here/build}

replay_only=0
if [ "${1:-}" = "--replay" ]; then
    replay_only=1
    shift
fi
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
# every fuzz_X.cpp is a target X
[ ${#targets[@]} -gt 0 ] || targets=($(cd "$here" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//'))

bash "$here/setup.sh"
cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j 2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    mkdir -p "$corpus" "$build/crashes"
    inputs=("$build/seeds/$t" "$corpus")
    [ -d "$here/regress/$t" ] && inputs+=("$here/regress/$t")
    if [ $replay_only -eq 1 ] || [ ! -x "$build/fuzz_$t" ]; then
        echo "== replay $t"
        "$build/replay_$t" "${inputs[@]}" 2>/dev/null || failed+=("$t")
    else
        echo "== fuzz $t for $seconds s"
        # the corpus directory comes first: new inputs go there, the seeds stay as made
        # shellcheck disable=SC2086
        "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" ${FUZZ_ARGS:-} \
            "${inputs[@]}" || failed+=("$t")
    fi
done

# the allocation failure loop, with the replay (its leaks fail it under the sanitizer)
if [ $replay_only -eq 1 ]; then
    echo "== allocation failure loop"
    "$build/alloc_loop" || failed+=(alloc_loop)
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
fi
echo "all targets ran clean"
