#!/usr/bin/env bash
# Installs what is needed and builds everything (the DLL, its tests, the tools).
#   scripts/build.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$1" -G Ninja >/dev/null
cmake --build "$1"
