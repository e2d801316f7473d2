#!/usr/bin/env bash
# Regenerates sample/GROUPDEF.QEL, the sample group file, with the group-file builder:
# builds sample/tools/mkgroups.cpp natively with the host's g++ and runs it. The output is the same
# byte for byte on every run, so a changed file in git means the generator changed.
#
#   scripts/make-sample-groups.sh [OUTPUT_FOLDER]     (default: sample/)
#   scripts/make-sample-groups.sh --check             sample/ holds what the generator makes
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

${CXX:-g++} -std=c++17 -O1 -Wall -Wextra -Wshadow -Werror -I"$root/tests/support" \
    "$root/sample/tools/mkgroups.cpp" -o "$work/mkgroups"
mkdir -p "$out"
"$work/mkgroups" "$out" >/dev/null
if [ $check = 1 ]; then
    if cmp -s "$out/GROUPDEF.QEL" "$root/sample/GROUPDEF.QEL"; then
        echo "sample group file up to date"
        exit 0
    fi
    echo "sample/GROUPDEF.QEL differs from what sample/tools/mkgroups.cpp makes"
    exit 1
fi
ls -l "$out/GROUPDEF.QEL"
