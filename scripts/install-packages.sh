#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet; does
# nothing when all of them are. Runs as root or through sudo.
#   scripts/install-packages.sh [--i386] PACKAGE...    (--i386: also enable the i386 architecture)
set -euo pipefail

foreign=0
if [ "${1:-}" = "--i386" ]; then
    foreign=1
    shift
fi

missing=()
for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ $foreign -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
