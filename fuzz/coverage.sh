#!/usr/bin/env bash
# Line coverage that each target's kept inputs (the seeds, fuzz/corpus/TARGET and
# fuzz/regress/TARGET) reach in the library files the target drives: the replay drivers
# built with clang's source coverage and no sanitizers, each run once over its inputs.
#
#   fuzz/coverage.sh [TARGET...]          (default: all targets)
#
# Environment: FUZZ_BUILD (default fuzz/build-cov). Prints one line a target; the whole
# per-file report is in $FUZZ_BUILD/coverage-TARGET.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzz_env.sh"
src=$here/../src

# the library files a target drives
sources_of()
{
    case $1 in
        keyring) echo common/block_reader.cpp keyring/packet_stream.cpp keyring/packet_header.cpp \
                      keyring/key_record.cpp keyring/key_filters.cpp keyring/user_id_lines.cpp \
                      keyring/key_arena.cpp keyring/key_status.cpp keyring/status.cpp keyring/key_texts.cpp \
                      keyring/count.cpp keylines/key_lines.cpp ;;
        reclist) echo common/reclist.cpp ;;
        analyze) echo analyze/armour.cpp analyze/base64.cpp analyze/text_judge.cpp ;;
        ini_lines) echo settings/ini_lines.cpp ;;
        settings_text) echo settings/settings_text.cpp ;;
        # of the group file it calls only StoredMemberSub, which the group target drives whole
        list_lines) echo keylines/key_lines.cpp keylines/line_columns.cpp ;;
        groups) echo common/block_reader.cpp keyring/key_status.cpp keylines/line_columns.cpp groupfile/name_table.cpp groupfile/group_file.cpp groupfile/group_passes.cpp groupfile/group_expand.cpp ;;
        *) echo "no source list for target $1" >&2; return 1 ;;
    esac
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)
build=${FUZZ_BUILD:-$here/build-cov}
bash "$here/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DQEL_FUZZ_COVERAGE=ON >/dev/null
cmake --build "$build" -j 2 >/dev/null

for t in "${targets[@]}"; do
    mapfile -t inputs < <(fuzz_inputs "$build" "$t")
    rm -f "$build/$t.profraw"
    LLVM_PROFILE_FILE=$build/$t.profraw "$build/replay_$t" "${inputs[@]}" >/dev/null 2>&1
    llvm-profdata-14 merge -sparse "$build/$t.profraw" -o "$build/$t.profdata"
    files=()
    for f in $(sources_of "$t"); do files+=("$src/$f"); done
    llvm-cov-14 report "$build/replay_$t" -instr-profile="$build/$t.profdata" "${files[@]}" >"$build/coverage-$t.txt"
    # the TOTAL row: regions, missed, cover, functions, missed, cover, lines, missed, cover, ...
    read -r lines missed cover < <(awk '/^TOTAL/ { print $8, $9, $10 }' "$build/coverage-$t.txt")
    printf '%-14s lines %5s of %5s covered (%s) in %s\n' "$t" $((lines - missed)) "$lines" "$cover" "$(sources_of "$t")"
done
