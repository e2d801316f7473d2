#!/usr/bin/env bash
# Builds the release package of the current checkout in dist/: the folder
# dist/qelw2x_32-VERSION/ (bin/, include/, lib/ with the CMake and pkg-config packages, docs/
# with the API reference, examples/, sample/, README.md, CHANGELOG.md, LICENSE; the layout
# is in package/CMakeLists.txt), its zip and the zip's SHA-256.
# Two runs on the same commit, in any two folders, give the same bytes.
#   scripts/dist.sh [BUILD_DIR]     (default: build-dist; the package goes to dist/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-dist}
bash "$root/scripts/setup.sh"
export TZ=UTC LC_ALL=C

if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    echo "dist.sh: the checkout has uncommitted changes; the package is not that of a commit" >&2
fi

# Only what the package holds: the DLL, its import libraries, the host and the API
# reference; no tests.
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target release_files
bash "$root/scripts/package.sh" "$build" "$root/dist"
