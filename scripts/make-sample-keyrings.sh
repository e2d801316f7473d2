#!/usr/bin/env bash
# Regenerates sample/pubring.pkr and sample/secring.skr with the keyring builder: builds
# sample/tools/mksample.cpp natively with the host's g++ and runs it. The output is the same byte
# for byte on every run, so a changed file in git means the generator changed.
#
#   scripts/make-sample-keyrings.sh [OUTPUT_FOLDER]     (default: sample/)
#   scripts/make-sample-keyrings.sh --check             sample/ is what the generator makes
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check=0
if [ "${1:-}" = --check ]; then
    check=1
    out=$work/out
else
    out=${1:-$root/sample}
fi

${CXX:-g++} -std=c++17 -O1 -Wall -Wextra -Wshadow -Werror -I"$root/tests/support" -I"$root/src" \
    "$root/sample/tools/mksample.cpp" "$root/tests/support/keyring_builder.cpp" -o "$work/mksample"
mkdir -p "$out"
"$work/mksample" "$out" >/dev/null
if [ $check = 1 ]; then
    status=0
    for f in pubring.pkr secring.skr; do
        cmp -s "$out/$f" "$root/sample/$f" || { echo "sample/$f differs from what sample/tools/mksample.cpp makes"; status=1; }
    done
    [ $status = 0 ] && echo "sample keyrings up to date"
    exit $status
fi
ls -l "$out/pubring.pkr" "$out/secring.skr"
