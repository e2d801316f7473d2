#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite under Wine.
#   scripts/test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

bash "$root/scripts/build.sh" "$build"

# The platform-free code natively under AddressSanitizer and UBSan, as 64-bit and as 32-bit
# code (where long, size_t and pointers are as wide as in the DLL): the fuzz seeds, the kept
# corpus and the regressions replayed in both widths, then a short fuzzing run of each
# target in each (QEL_FUZZ_SECONDS and QEL_FUZZ32_SECONDS per target).
mkdir -p "$build/fuzz"
fuzz_log=$build/fuzz/run.log
if ! { FUZZ_BUILD="$build/fuzz" bash "$root/fuzz/run.sh" --replay &&
       FUZZ_BUILD="$build/fuzz32" bash "$root/fuzz/run.sh" --replay --m32 &&
       FUZZ_BUILD="$build/fuzz" bash "$root/fuzz/run.sh" "${QEL_FUZZ_SECONDS:-30}" &&
       FUZZ_BUILD="$build/fuzz32" bash "$root/fuzz/run.sh" --m32 "${QEL_FUZZ32_SECONDS:-10}"; } >"$fuzz_log" 2>&1; then
    tail -n 60 "$fuzz_log"
    echo "sanitizer build or fuzzing failed (whole log: $fuzz_log)" >&2
    exit 1
fi
grep -E '^(== |all targets)|stat::number_of_executed_units' "$fuzz_log" || true

# The DLL and its tests under Wine.
cd "$build"
ctest --output-on-failure --timeout 600
