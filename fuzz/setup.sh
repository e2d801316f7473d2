#!/usr/bin/env bash
# Installs what the native fuzz build needs on a Debian machine: clang with its sanitizer
# and libFuzzer runtimes, CMake and Ninja. Safe to run again: it does nothing when every
# package is already there.
set -euo pipefail

packages=(clang-14 libclang-rt-14-dev cmake ninja-build)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
