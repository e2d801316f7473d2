#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine: the MinGW-w64 cross
# compilers, 32-bit Wine, Xvfb, CMake, Ninja and GoogleTest's source; LLVM's dlltool, lld-link
# and clang for the MSVC-style import library and its caller test; zip for the release
# package; CLI11 (header-only: the host program's command line). Safe to run again.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" --i386 \
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools \
    wine wine32:i386 xvfb xauth cmake ninja-build googletest imagemagick \
    llvm lld clang zip libcli11-dev
