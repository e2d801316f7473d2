#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine. First what the demo needs
# as well: the MinGW-w64 cross compilers, 32-bit Wine, CMake, Ninja, CLI11 (header-only: the
# host program's command line), and what the configure step looks for: LLVM's dlltool,
# lld-link and clang (the MSVC-style import library and its caller test) and GoogleTest's
# source. Then the rest: Xvfb and ImageMagick for the pictures of the dialogs, zip for the
# release package, Doxygen for its API reference, and for the test of programs built against
# it pkg-config and clang-cl (in clang-tools). Safe to run again.
#   scripts/setup.sh [--demo]     (--demo: only what scripts/demo.sh needs)
set -euo pipefail
demo=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools
      wine wine32:i386 cmake ninja-build libcli11-dev llvm lld clang googletest)
rest=(xvfb xauth imagemagick zip doxygen pkg-config clang-tools)
if [ "${1:-}" = --demo ]; then
    rest=()
fi
exec bash "$(dirname "$0")/install-packages.sh" --i386 "${demo[@]}" "${rest[@]}"
