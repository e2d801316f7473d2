#!/usr/bin/env bash
# Installs what the native fuzz build needs on a Debian machine: clang with its sanitizer
# and libFuzzer runtimes, CMake and Ninja, and the 32-bit C and C++ libraries and kernel
# headers the -m32 build needs (not gcc-multilib: on Debian it takes the MinGW cross
# compilers away).
# Safe to run again.
set -euo pipefail
exec bash "$(dirname "$0")/../scripts/install-packages.sh" --i386 clang-14 libclang-rt-14-dev cmake ninja-build \
    libc6-dev-i386 lib32gcc-12-dev lib32stdc++-12-dev linux-libc-dev:i386
