# Sourced by fuzz/run.sh and fuzz/merge-corpus.sh: the build of either width, the sanitizer
# settings every run shares and each target's libFuzzer options.
# shellcheck shell=bash

fuzz_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A freed block stays poisoned (a use after free is caught) until 64 MB more have been freed:
# far more than one input of any target frees. The default, 256 MB, kept every run's
# resident memory growing to 500 MB and had it touch new pages all the time.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# fuzz_build_dir 32|64: the build of that width, FUZZ_BUILD when it is set.
fuzz_build_dir()
{
    local default=$fuzz_dir/build
    [ "$1" = 32 ] && default=$fuzz_dir/build32
    echo "${FUZZ_BUILD:-$default}"
}

# fuzz_build BUILD_DIR 32|64: installs what is missing, configures and builds.
fuzz_build()
{
    local m32=OFF
    [ "$2" = 32 ] && m32=ON
    bash "$fuzz_dir/setup.sh"
    cmake -S "$fuzz_dir" -B "$1" -G Ninja -DQEL_FUZZ_M32=$m32 >/dev/null
    cmake --build "$1" -j 2
}

# fuzz_targets: every target, one a line (each fuzz_X.cpp is a target X).
fuzz_targets()
{
    (cd "$fuzz_dir" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
}

# fuzz_inputs BUILD_DIR TARGET: the inputs every run starts from, one a line: the generated
# seeds, the corpus kept in fuzz/corpus/TARGET and the regressions in fuzz/regress/TARGET.
fuzz_inputs()
{
    echo "$1/seeds/$2"
    local kept
    for kept in corpus regress; do
        [ -d "$fuzz_dir/$kept/$2" ] && echo "$fuzz_dir/$kept/$2"
    done
    return 0
}

# fuzz_options TARGET: the options every fuzzing run of TARGET takes: a time and memory
# bound on each input, then the lines of fuzz/TARGET.options (for example -max_len=).
fuzz_options()
{
    echo "-timeout=10 -rss_limit_mb=2048"
    [ -f "$fuzz_dir/$1.options" ] && grep -v '^#' "$fuzz_dir/$1.options"
    return 0
}
