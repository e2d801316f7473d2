#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite under Wine.
#   scripts/test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

bash "$root/scripts/build.sh" "$build"

# The platform-free code natively under AddressSanitizer and UBSan: the fuzz seeds and the
# kept regressions replayed, then a short fuzzing run of each target.
mkdir -p "$build/fuzz"
fuzz_log=$build/fuzz/run.log
if ! { FUZZ_BUILD="$build/fuzz" bash "$root/fuzz/run.sh" --replay &&
       FUZZ_BUILD="$build/fuzz" bash "$root/fuzz/run.sh" "${QEL_FUZZ_SECONDS:-30}"; } >"$fuzz_log" 2>&1; then
    tail -n 60 "$fuzz_log"
    echo "sanitizer build or fuzzing failed (whole log: $fuzz_log)" >&2
    exit 1
fi
grep -E '^(== |all targets)|stat::number_of_executed_units' "$fuzz_log" || true

# The DLL and its tests under Wine.
cd "$build"
ctest --output-on-failure --timeout 600
