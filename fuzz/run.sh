#!/usr/bin/env bash
# Builds the native sanitizer build of the platform-free code and fuzzes each target for a
# bounded time from the generated seeds and the corpus kept in fuzz/corpus/; without
# libFuzzer (or with --replay) it only runs the seeds, fuzz/corpus/ and fuzz/regress/ once
# through the plain driver.
#
#   fuzz/run.sh [--replay] [--m32] [SECONDS_PER_TARGET] [TARGET...]  (default: 60 s, all targets)
#
# --m32 builds and runs 32-bit code, where long, size_t and pointers are as wide as in the
# DLL. Environment: FUZZ_BUILD (build directory, default fuzz/build, or fuzz/build32 with
# --m32), FUZZ_ARGS (more libFuzzer options). A run's new inputs go to
# $FUZZ_BUILD/corpus/TARGET (fuzz/merge-corpus.sh is what adds to fuzz/corpus/); a failing
# input is written to $FUZZ_BUILD/crashes/ and the script exits non-zero. Replay one with
#   $FUZZ_BUILD/replay_TARGET FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzz_env.sh"

replay_only=0
width=64
while [ $# -gt 0 ]; do
    case $1 in
        --replay) replay_only=1 ;;
        --m32) width=32 ;;
        *) break ;;
    esac
    shift
done
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)

build=$(fuzz_build_dir $width)
fuzz_build "$build" $width

failed=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/crashes"
    mapfile -t inputs < <(fuzz_inputs "$build" "$t")
    if [ $replay_only -eq 1 ] || [ ! -x "$build/fuzz_$t" ]; then
        echo "== replay $t ($width-bit)"
        "$build/replay_$t" "${inputs[@]}" 2>/dev/null || failed+=("$t")
    else
        echo "== fuzz $t ($width-bit) for $seconds s"
        # the build's corpus directory comes first: new inputs go there, the seeds and the
        # kept corpus stay as they are
        # shellcheck disable=SC2046,SC2086
        "$build/fuzz_$t" -max_total_time="$seconds" $(fuzz_options "$t") -print_final_stats=1 \
            -artifact_prefix="$build/crashes/$t-" ${FUZZ_ARGS:-} \
            "$build/corpus/$t" "${inputs[@]}" || failed+=("$t")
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
