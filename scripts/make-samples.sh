#!/usr/bin/env bash
# Makes the sample data again with the tests' builders: the keyrings sample/pubring.pkr and
# sample/secring.skr with the keyring builder (sample/tools/mksample.cpp), and the group file
# sample/GROUPDEF.QEL with the group-file builder (sample/tools/mkgroups.cpp). Each maker is
# built natively with the host's g++ and run. The output is the same byte for byte on every
# run, so a changed file in git means a maker changed.
#
#   scripts/make-samples.sh [OUTPUT_FOLDER]     (default: sample/)
#   scripts/make-samples.sh --check             sample/ holds what the makers make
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

flags=(-std=c++17 -O1 -Wall -Wextra -Wshadow -Werror -I"$root/tests/support")
${CXX:-g++} "${flags[@]}" -I"$root/src" "$root/sample/tools/mksample.cpp" \
    "$root/tests/support/keyring_builder.cpp" -o "$work/mksample"
${CXX:-g++} "${flags[@]}" "$root/sample/tools/mkgroups.cpp" -o "$work/mkgroups"
mkdir -p "$out"
"$work/mksample" "$out" >/dev/null
"$work/mkgroups" "$out" >/dev/null

# Each file with the maker that writes it.
made=(pubring.pkr:mksample secring.skr:mksample GROUPDEF.QEL:mkgroups)
if [ $check = 1 ]; then
    status=0
    for entry in "${made[@]}"; do
        file=${entry%%:*} maker=${entry#*:}
        if ! cmp -s "$out/$file" "$root/sample/$file"; then
            echo "sample/$file differs from what sample/tools/$maker.cpp makes"
            status=1
        fi
    done
    [ $status = 0 ] && echo "sample data up to date"
    exit $status
fi
for entry in "${made[@]}"; do
    ls -l "$out/${entry%%:*}"
done
