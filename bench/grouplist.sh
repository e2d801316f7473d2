#!/usr/bin/env bash
# Group list benchmark: FillListBoxWithGroups on 1,000 groups of 20 members, and
# FillListBoxWithKeys with the show-groups bit on that group file and the keyring of 10,000
# keys, beside the keys alone; FlagKeyMembers on 1,000 and 10,000 groups of 20, whose
# rewrite should take time in proportion to the file's size. One process under Wine. Then
# the group dialog's start on the same group file and keyring (StartKeyGroups until a form
# is shown, and its close) beside the making of its two forms and the fill of their lists,
# through the DLL in a second process (groupdialog_bench).
#
#   bench/grouplist.sh [BUILD_DIR]          (default: build/; QEL_BENCH_REPEAT=N runs, default 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
data=$root/bench/data
repeat=${QEL_BENCH_REPEAT:-3}

bash "$root/bench/make-keyrings.sh"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -j2 -C "$build" grouplist_bench groupdialog_bench >/dev/null

"$build/wine-prefix.sh" start
trap '"$build/wine-prefix.sh" stop' EXIT
out=$("$build/wine-exec.sh" "$build/bin/grouplist_bench.exe" --repeat "$repeat" "$data/keyring-10000.pkr")
printf '%s\n' "$out" | grep -v '^summary'
echo
dialog_out=$("$build/wine-exec.sh" "$build/bin/groupdialog_bench.exe" --repeat "$repeat" "$data/keyring-10000.pkr")
printf '%s\n' "$dialog_out" | grep -v '^summary'

# the verdict: the groups' share of a fill with groups, and the rewrite's growth with the file
lists=$(printf '%s\n' "$out" | grep '^summary.lists' | cut -f3-)
flag=$(printf '%s\n' "$out" | grep '^summary.flag' | cut -f3-)
IFS=$'\t' read -r _ _ copy groups keys both <<<"$lists"
IFS=$'\t' read -r mb0 flag0 _ mb1 flag1 _ <<<"$flag"
IFS=$'\t' read -r _ lines forms filled start close <<<"$(printf '%s\n' "$dialog_out" | grep '^summary')"
echo
awk -v g="$groups" -v c="$copy" -v k="$keys" -v b="$both" -v m0="$mb0" -v f0="$flag0" -v m1="$mb1" -v f1="$flag1" \
    -v n="$lines" -v fo="$forms" -v fi="$filled" -v s="$start" -v cl="$close" 'BEGIN {
    printf "1,000 groups: %.2f ms (%.1fx a plain copy of the file); the keys with the groups %.2f ms against %.2f ms alone (+%.1f%%)\n",
        g, g / c, b, k, 100 * (b - k) / k
    growth = (f1 / f0) / (m1 / m0)
    printf "FlagKeyMembers: %.2f ms at %.2f MB, %.2f ms at %.2f MB: time grows %.2fx the size (%s)\n",
        f0, m0, f1, m1, growth, (growth < 1.5 && growth > 0.5) ? "linear" : "NOT LINEAR"
    printf "group dialog: shown after %.0f ms with %d lines (%.2fx its forms, %.0f ms, and the fill of their lists, %.0f ms); closed in %.0f ms\n",
        s, n, s / (fo + fi), fo, fi, cl
}'
