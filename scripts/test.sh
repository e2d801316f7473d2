#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite under Wine.
#   scripts/test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build"

# The platform-free code natively under AddressSanitizer and UBSan: the fuzz seeds and the
# kept regressions replayed, then a short fuzzing run of each target.
FUZZ_BUILD="$build/fuzz" bash "$root/fuzz/run.sh" --replay
FUZZ_BUILD="$build/fuzz" bash "$root/fuzz/run.sh" "${QEL_FUZZ_SECONDS:-30}"

# The DLL and its tests under Wine.
cd "$build"
ctest --output-on-failure --timeout 600
