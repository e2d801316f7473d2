#!/usr/bin/env bash
# Installs what is needed and builds the targets named, or everything (the DLL, its tests,
# the tools) when none is named.
#   scripts/build.sh BUILD_DIR [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build" --target "$@"
else
    cmake --build "$build"
fi
