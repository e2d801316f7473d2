#!/usr/bin/env bash
# Keyring reading benchmark: CountKeys and a full KeySelGetNextKey walk against a plain read
# of the same file, for keyrings of 1,000, 10,000 and 100,000 keys; then a walk over Debian's
# keyring, whose keys are all of a later version and should give no line and no message.
#
#   bench/run.sh [BUILD_DIR]          (default: build/; QEL_BENCH_REPEAT=N runs, default 5)
#
# Makes the keyrings in bench/data/ when they are missing (make-keyrings.sh),
# configures and builds the DLL and the bench program when needed, runs the bench once per
# keyring in the build's Wine prefix and ends with a table. The target: at 100,000 keys,
# CountKeys and the walk each take at most 4 times the plain read (target_ratio), and the
# process's peak memory is the same whatever the keyring's size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
data=$root/bench/data
repeat=${QEL_BENCH_REPEAT:-5}
sizes=(1000 10000 100000)
target_ratio=4  # the most CountKeys and the walk may take, in plain reads of the same file

# ---- the keyrings ----
bash "$root/bench/make-keyrings.sh"

# Debian's keyring: keys of today's later version only (debian-keyring, installed here when
# missing), which the walk passes over whole
bash "$root/scripts/install-packages.sh" debian-keyring
debian_keyring=/usr/share/keyrings/debian-keyring.gpg

# ---- the programs ----
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -j2 -C "$build" keyring_bench qelhost >/dev/null

# ---- the runs ----
"$build/wine-prefix.sh" start
trap '"$build/wine-prefix.sh" stop' EXIT

rows=()
for n in "${sizes[@]}"; do
    echo
    out=$("$build/wine-exec.sh" "$build/bin/keyring_bench.exe" --repeat "$repeat" "$data/keyring-$n.pkr")
    printf '%s\n' "$out" | grep -v '^summary'
    rows+=("$(printf '%s\n' "$out" | grep '^summary' | cut -f2-)")
done

echo
printf '%8s %6s %9s %9s %7s %9s %7s %14s %14s\n' keys MB 'floor ms' 'count ms' 'x floor' 'walk ms' 'x floor' \
    'peak WS KiB' 'peak priv KiB'
for row in "${rows[@]}"; do
    IFS=$'\t' read -r keys mb floor count countx walk walkx ws0 ws1 pv0 pv1 <<<"$row"
    printf '%8s %6s %9s %9s %7s %9s %7s %14s %14s\n' "$keys" "$mb" "$floor" "$count" "$countx" "$walk" "$walkx" \
        "$ws0>$ws1" "$pv0>$pv1"
done

# qelhost list over Debian's keyring: its lines between the header and the result line, and
# the message boxes it reports on stderr
echo
if [ -f "$debian_keyring" ]; then
    listed=$("$build/wine-exec.sh" "$build/bin/qelhost.exe" list "$debian_keyring" 2>"$build/debian-keyring.err" || true)
    lines=$(printf '%s\n' "$listed" | sed '1d;$d' | grep -c . || true)
    messages=$(grep -c 'message box' "$build/debian-keyring.err" || true)
    verdict=$([ "$lines" = 0 ] && [ "$messages" = 0 ] && echo met || echo MISSED)
    echo "$debian_keyring: $lines lines, $messages messages, $(printf '%s\n' "$listed" | tail -1);" \
        "target 0 lines and 0 messages ($verdict)"
else
    echo "$debian_keyring: not there, not walked"
fi

# the verdict on the largest keyring, and on memory across the sizes
IFS=$'\t' read -r keys _ _ _ countx _ walkx _ wsLarge _ pvLarge <<<"${rows[-1]}"
IFS=$'\t' read -r _ _ _ _ _ _ _ _ wsSmall _ pvSmall <<<"${rows[0]}"
echo
awk -v n="$keys" -v c="$countx" -v w="$walkx" -v t="$target_ratio" -v ws="$((wsLarge - wsSmall))" \
    -v pv="$((pvLarge - pvSmall))" 'BEGIN {
    printf "at %s keys: CountKeys %.1fx (%s), walk %.1fx (%s) the floor; target at most %sx\n", n,
        c, c <= t ? "met" : "MISSED", w, w <= t ? "met" : "MISSED", t
    printf "memory, largest keyring against smallest: peak working set %+d KiB, peak private %+d KiB (%s)\n",
        ws, pv, (ws < 1024 && pv < 1024) ? "flat" : "GROWS"
}'
