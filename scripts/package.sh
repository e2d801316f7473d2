#!/usr/bin/env bash
# Makes the release package of a build that has built its release files (the target
# release_files: the DLL and host as they ship, both import libraries, the API reference):
# installs the build into OUTPUT_DIR/qelw2x_32-VERSION/ (the layout: package/CMakeLists.txt),
# checks what ships, and zips the folder into OUTPUT_DIR/qelw2x_32-VERSION.zip with its
# SHA-256 beside it. The same build gives the same bytes: every time stored is the commit's.
# Used by scripts/dist.sh and by the package test.
#   scripts/package.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

# Every time stored in the package is the commit's time; every time is read as UTC.
export TZ=UTC LC_ALL=C
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=qelw2x_32-$version
pkg=$out/$name
rm -rf "$pkg" "$out/$name.zip" "$out/$name.zip.sha256"
cmake --install "$build" --prefix "$pkg" >/dev/null

# What ships: no debug section left, and no DLL imported beyond the system's own.
objdump=i686-w64-mingw32-objdump
if $objdump -h "$pkg/bin/qelw2x_32.dll" | grep -q '\.debug_'; then
    echo "package.sh: debug sections left in the stripped DLL" >&2
    exit 1
fi
others=$($objdump -p "$pkg/bin/qelw2x_32.dll" | sed -n 's/^[[:space:]]*DLL Name: //p' |
         tr 'a-z' 'A-Z' | grep -v -x -E '(KERNEL32|USER32|GDI32|ADVAPI32|MSVCRT)\.DLL' || true)
if [ -n "$others" ]; then
    echo "package.sh: the DLL imports" $others >&2
    exit 1
fi

# The zip: names sorted, no directory entries, no extra fields (owners, other times),
# one mode for every file (the programs' too) and one time.
find "$pkg" -type d -exec chmod 0755 {} +
find "$pkg" -type f -exec chmod 0644 {} +
find "$pkg" -exec touch -h -d "@$epoch" {} +
(cd "$out" && find "$name" -type f | sort | zip -q -X -D "$name.zip" -@ &&
    touch -d "@$epoch" "$name.zip" && sha256sum "$name.zip" > "$name.zip.sha256")
echo "$out/$name.zip  $(cut -d' ' -f1 "$out/$name.zip.sha256")"
