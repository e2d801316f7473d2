#!/usr/bin/env bash
# Builds the release package of the current commit twice, from two clones in folders of
# different names and lengths, and compares the two dist/ folders byte for byte.
# Uncommitted changes are not part of it. Exit status 0: the same bytes.
#   scripts/check-reproducible.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse HEAD)
base=$(mktemp -d "${TMPDIR:-/tmp}/qel-repro.XXXXXX")
first=$base/a
second=$base/another-checkout/of-the-same-commit

for dir in "$first" "$second"; do
    git clone -q --no-checkout "$root" "$dir"
    git -C "$dir" checkout -q --detach "$commit"
    if ! bash "$dir/scripts/dist.sh" "$dir/build-dist" >"$dir.log" 2>&1; then
        tail -n 30 "$dir.log"
        echo "check-reproducible: the package build failed in $dir (log: $dir.log)" >&2
        exit 1
    fi
done

if diff -r "$first/dist" "$second/dist" >"$base/diff.txt"; then
    echo "reproducible: $(cd "$first/dist" && cat ./*.zip.sha256)"
    rm -rf "$base"
else
    cat "$base/diff.txt"
    echo "check-reproducible: the two packages of $commit differ (both kept under $base)" >&2
    exit 1
fi
