#!/usr/bin/env bash
# Builds the release package of the current checkout: the stripped DLL and its debug
# symbols, both import libraries, the .def, the public header, the host program, the sample
# data, README.md, the manual it links to (docs/), CHANGELOG.md and LICENSE, in
# dist/qelw2x_32-VERSION/, then its zip and the zip's SHA-256.
# Two runs on the same commit, in any two folders, give the same bytes.
#   scripts/dist.sh [BUILD_DIR]     (default: build-dist; the package goes to dist/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-dist}
bash "$root/scripts/setup.sh"

# Every time stored in the package is the commit's time; every time is read as UTC.
export TZ=UTC LC_ALL=C
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    echo "dist.sh: the checkout has uncommitted changes; the package is not that of a commit" >&2
fi

# Only what the package holds: the DLL, its import libraries and the host; no tests.
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target qelw2x_32 qelw2x_32_implib qelhost
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=qelw2x_32-$version
pkg=$root/dist/$name
rm -rf "$pkg" "$root/dist/$name.zip" "$root/dist/$name.zip.sha256"
mkdir -p "$pkg/include"

# The DLL without its debug sections and symbol table, and those in a file of their own
# that the DLL names (with its CRC) in .gnu_debuglink. objcopy would write the time of the
# copy into the PE header: SOURCE_DATE_EPOCH=0 keeps the linker's 0.
objcopy=i686-w64-mingw32-objcopy
SOURCE_DATE_EPOCH=0 $objcopy --only-keep-debug "$build/bin/qelw2x_32.dll" "$pkg/qelw2x_32.dll.debug"
(cd "$pkg" && SOURCE_DATE_EPOCH=0 $objcopy --strip-all --add-gnu-debuglink=qelw2x_32.dll.debug \
    "$build/bin/qelw2x_32.dll" qelw2x_32.dll)
SOURCE_DATE_EPOCH=0 $objcopy --strip-all "$build/bin/qelhost.exe" "$pkg/qelhost.exe"
# What ships: no debug section left, and no DLL imported beyond the system's own.
if i686-w64-mingw32-objdump -h "$pkg/qelw2x_32.dll" | grep -q '\.debug_'; then
    echo "dist.sh: debug sections left in the stripped DLL" >&2
    exit 1
fi
others=$(i686-w64-mingw32-objdump -p "$pkg/qelw2x_32.dll" | sed -n 's/^[[:space:]]*DLL Name: //p' |
         tr 'a-z' 'A-Z' | grep -v -x -E '(KERNEL32|USER32|GDI32|ADVAPI32|MSVCRT)\.DLL' || true)
if [ -n "$others" ]; then
    echo "dist.sh: the DLL imports" $others >&2
    exit 1
fi

# The decorated export list both import libraries are made from, for other toolchains.
cp "$build/gen/qelw2x_32-imp.def" "$pkg/qelw2x_32.def"
cp "$build/lib/libqelw2x_32.dll.a" "$build/lib/qelw2x_32.lib" "$pkg/"
cp "$root/include/qelw2x_32.h" "$pkg/include/"
cp -R "$root/sample" "$pkg/sample"
cp "$root/README.md" "$root/CHANGELOG.md" "$root/LICENSE" "$pkg/"
cp -R "$root/docs" "$pkg/docs"

# The zip: names sorted, no directory entries, no extra fields (owners, other times),
# one mode and one time for every file.
find "$pkg" -type d -exec chmod 0755 {} +
find "$pkg" -type f -exec chmod 0644 {} +
find "$pkg" -exec touch -h -d "@$epoch" {} +
(cd "$root/dist" && find "$name" -type f | sort | zip -q -X -D "$name.zip" -@ &&
    touch -d "@$epoch" "$name.zip" && sha256sum "$name.zip" > "$name.zip.sha256")
echo "dist/$name.zip  $(cut -d' ' -f1 "$root/dist/$name.zip.sha256")"
