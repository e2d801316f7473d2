#!/usr/bin/env bash
# Checks that the folders of src/ form the layers that src/layers.txt declares: every
# #include "FOLDER/..." in a file of src/ names the file's own folder or a folder of a lower
# layer. Fails (exit 1) naming each include that goes sideways or up, each pair of folders
# that include each other, and each folder of src/ that layers.txt does not place (or places
# but that does not exist).
#   scripts/check-layers.sh [SRC_DIR]     (default: the src/ beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "${1:-$here/../src}" && pwd)

cd "$src"
folders=$(for d in */; do echo "${d%/}"; done)
# FOLDER/FILE:LINE:#include "OTHER/..." for the includes of headers in folders
# shellcheck disable=SC2086
includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' $folders || true)

awk -v folders="$folders" '
    # the layers, one a line, the lowest first; a folder name once
    FILENAME == "layers.txt" {
        sub(/#.*/, "")
        if (NF == 0)
            next
        layers++
        for (i = 1; i <= NF; i++) {
            if ($i in level) {
                printf "layers.txt: %s is placed twice\n", $i
                bad = 1
            }
            level[$i] = layers
        }
        next
    }
    FNR == 1 {
        n = split(folders, present, "\n")
        for (i = 1; i <= n; i++) {
            exists[present[i]] = 1
            if (!(present[i] in level)) {
                printf "src/%s/ has no layer in layers.txt\n", present[i]
                bad = 1
            }
        }
        for (f in level) {
            placed++
            if (!(f in exists)) {
                printf "layers.txt places %s, which is not a folder of src/\n", f
                bad = 1
            }
        }
    }
    {
        # FOLDER/FILE:LINE:TEXT
        colon = index($0, ":"); file = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
        colon = index(rest, ":"); line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
        from = file; sub(/\/.*/, "", from)
        to = text; sub(/^[^"]*"/, "", to); sub(/\/.*/, "", to)
        if (!(to in exists) || to == from)
            next                              # not a folder of src/, or the file'"'"'s own
        crossing++
        uses[from SUBSEP to] = 1
        if (level[to] >= level[from]) {
            printf "src/%s:%s: %s (layer %d) includes %s (layer %d)\n", file, line, from, level[from], to, level[to]
            bad = 1
        }
    }
    END {
        for (pair in uses) {
            split(pair, ft, SUBSEP)
            if (ft[1] < ft[2] && ((ft[2] SUBSEP ft[1]) in uses)) {
                printf "%s and %s include each other\n", ft[1], ft[2]
                bad = 1
            }
        }
        if (bad)
            exit 1
        printf "layers: %d folders in %d layers; %d includes across folders, each of a lower layer\n",
               placed, layers, crossing
    }' layers.txt - <<<"$includes"
