#!/usr/bin/env bash
# A fuzzing campaign: every target in both widths, run under nice (builds and tests beside it
# keep their speed), each run's finds merged into fuzz/corpus/ and its executions and coverage
# added to the ledgers; at the end, where each target stands against its goal and the line
# coverage its kept inputs reach.
#
#   fuzz/campaign.sh SECONDS [TARGET...]          (default: all targets)
#
# SECONDS is how long each target is fuzzed as 64-bit code; as 32-bit code it gets a fifth of
# that (its goal is a tenth of the executions, at about half the speed). Two runs go on at
# once, one a core (QEL_CAMPAIGN_JOBS sets how many). A run that fails leaves its input in
# BUILD/crashes/ and the campaign exits non-zero after the others. Commit fuzz/corpus/
# afterwards: the merged inputs, EXECUTIONS and GROWTH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzz_env.sh"

if ! [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)
seconds32=$((seconds / 5 > 0 ? seconds / 5 : 1))

# both builds first, one after the other, so that the runs do not build at once
for width in 64 32; do
    nice -n 19 bash -c "source '$here/fuzz_env.sh' && fuzz_build '$(fuzz_build_dir $width)' $width" >/dev/null
done

# the runs, longest first: "WIDTH TARGET SECONDS" a line
runs=()
for t in "${targets[@]}"; do runs+=("64 $t $seconds"); done
for t in "${targets[@]}"; do runs+=("32 $t $seconds32"); done

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
# each line's three words come after the script's own two arguments
# shellcheck disable=SC2016
printf '%s\n' "${runs[@]}" | xargs -P "${QEL_CAMPAIGN_JOBS:-2}" -L 1 bash -c '
    here=$1 logs=$2 width=$3 target=$4 seconds=$5
    flag=""
    [ "$width" = 32 ] && flag=--m32
    nice -n 19 bash "$here/merge-corpus.sh" $flag "$seconds" "$target" >"$logs/$target-$width" 2>&1
    rc=$?
    sed "s/^/[$target $width] /" "$logs/$target-$width"
    exit $rc' _ "$here" "$logs" || status=1

echo
bash "$here/growth.sh"
echo
nice -n 19 bash "$here/coverage.sh" "${targets[@]}"
exit $status
