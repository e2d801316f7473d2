#!/usr/bin/env bash
# Makes the benchmark keyrings bench/data/keyring-N.pkr of 1,000, 10,000 and 100,000 keys
# when they are missing (genkeyrings.cpp with the tests' keyring builder, built natively; a
# changed generator makes them again). Run by run.sh, keylist.sh and grouplist.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data=$root/bench/data
sizes=(1000 10000 100000)

mkdir -p "$data"
gen=$data/genkeyrings
sources=("$root/bench/genkeyrings.cpp" "$root/tests/support/keyring_builder.cpp" "$root/tests/support/keyring_builder.h"
         "$root/tests/support/xorshift.h")
stale=0
for s in "${sources[@]}"; do
    [ -x "$gen" ] && [ "$gen" -nt "$s" ] || stale=1
done
if [ $stale = 1 ]; then
    ${CXX:-g++} -std=c++17 -O2 -Wall -Wextra -Wshadow -Werror -I"$root/tests/support" \
        "$root/bench/genkeyrings.cpp" "$root/tests/support/keyring_builder.cpp" -o "$gen"
    rm -f "$data"/keyring-*.pkr  # a changed generator makes different keyrings
fi
for n in "${sizes[@]}"; do
    [ -f "$data/keyring-$n.pkr" ] || "$gen" "$data/keyring-$n.pkr" "$n"
done
