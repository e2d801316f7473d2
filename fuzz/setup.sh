#!/usr/bin/env bash
# Installs what the native fuzz build needs on a Debian machine: clang with its sanitizer
# and libFuzzer runtimes, CMake and Ninja. Safe to run again.
set -euo pipefail
exec bash "$(dirname "$0")/../scripts/install-packages.sh" clang-14 libclang-rt-14-dev cmake ninja-build
