#!/usr/bin/env bash
# The release package as a main program's developer meets it: made and zipped as a release is
# (scripts/package.sh), unpacked, and adopted three ways, each building the package's own
# examples/main_program.c and running it under Wine on the package's sample data:
#   cmake-mingw   CMake with MinGW: find_package(qelw2x_32 1.0 CONFIG REQUIRED), the DLL put
#                 beside the program by $<TARGET_RUNTIME_DLLS>
#   pkg-config    MinGW's gcc with `pkg-config --cflags --libs qelw2x_32`
#   cmake-msvc    CMake for the Visual C++ ABI: clang-cl and lld-link with qelw2x_32.lib
#                 (tests/package/msvc: stand-ins for the SDK and the C runtime)
# and find_package refusing, with CMake's own message, the versions the package does not have.
#
#   tests/package/package_test.sh BUILD_DIR SOURCE_DIR STANDIN_LIBS_DIR
set -uo pipefail
build=$1
src=$2
standin_libs=$3
work=$build/tests/package/work
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

rm -rf "$work"
mkdir -p "$work"

# ---- the package, zipped and unpacked ----
if ! bash "$src/scripts/package.sh" "$build" "$work/dist" >"$work/package.log" 2>&1; then
    cat "$work/package.log"
    echo "FAIL: scripts/package.sh"
    exit 1
fi
zip=$(ls "$work"/dist/qelw2x_32-*.zip)
(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL: unpacking $zip"; exit 1; }
pkg=${zip%.zip}
pkg=$work/${pkg##*/}

# ---- the three builds of the example ----
build_log=$work/builds.log
# (CFLAGS: the example compiles without a warning, which the toolchains' flags keep.)
CFLAGS="-Wall -Wextra -Werror" cmake -S "$pkg/examples" -B "$work/cmake-mingw" -G Ninja -DCMAKE_PREFIX_PATH="$pkg" \
      -DCMAKE_TOOLCHAIN_FILE="$src/tests/package/mingw.cmake" >>"$build_log" 2>&1 &&
    cmake --build "$work/cmake-mingw" >>"$build_log" 2>&1 || fail "cmake-mingw: the build (log: $build_log)"
grep -q "libqelw2x_32.dll.a" "$work/cmake-mingw/build.ninja" ||
    fail "cmake-mingw: the package did not give the MinGW import library"
cmp -s "$work/cmake-mingw/qelw2x_32.dll" "$pkg/bin/qelw2x_32.dll" ||
    fail "cmake-mingw: \$<TARGET_RUNTIME_DLLS> did not put the package's DLL beside the program"

flags=$(PKG_CONFIG_PATH="$pkg/lib/pkgconfig" pkg-config --cflags --libs qelw2x_32 | sed 's/[[:space:]]*$//')
[ "$flags" = "-I$pkg/lib/pkgconfig/../../include -L$pkg/lib/pkgconfig/../../lib -lqelw2x_32" ] ||
    fail "pkg-config --cflags --libs qelw2x_32: $flags"
mkdir -p "$work/pkg-config"
# shellcheck disable=SC2086  # the flags are words
i686-w64-mingw32-gcc -Wall -Wextra -Werror "$pkg/examples/main_program.c" $flags \
    -o "$work/pkg-config/main_program.exe" >>"$build_log" 2>&1 || fail "pkg-config: the build (log: $build_log)"
cp "$pkg/bin/qelw2x_32.dll" "$work/pkg-config/"

CFLAGS="/W4 /WX" cmake -S "$pkg/examples" -B "$work/cmake-msvc" -G Ninja -DCMAKE_PREFIX_PATH="$pkg" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$src/tests/package/msvc/toolchain.cmake" \
      -DQEL_MSVC_STANDIN_LIBS="$standin_libs" >>"$build_log" 2>&1 &&
    cmake --build "$work/cmake-msvc" >>"$build_log" 2>&1 || fail "cmake-msvc: the build (log: $build_log)"
grep -q "qelw2x_32.lib" "$work/cmake-msvc/build.ninja" ||
    fail "cmake-msvc: the package did not give the Visual C++ import library"

# ---- each build run on the sample data, with the settings file the run needs ----
# GetIniData reads QELW_32.INI in the Windows folder of the build's Wine prefix: the sample
# keyrings, and Alice as the user, whose secret key KeySel then takes without a dialog.
ini=$build/wineprefix/drive_c/windows/QELW_32.INI
saved=$work/QELW_32.INI.before
[ -f "$ini" ] && cp "$ini" "$saved"
restore_ini() {
    if [ -f "$saved" ]; then cp "$saved" "$ini"; else rm -f "$ini"; fi
}
trap restore_ini EXIT

pubring=$(windows_path "$pkg/sample/pubring.pkr")
secring=$(windows_path "$pkg/sample/secring.skr")
file=$(windows_path "$pkg/sample/analyze/notes.txt")

# Carol's key expires on 2036/01/01: its status depends on the day the test runs (blank
# until April 2033), so that column is masked.
expected=$(cat <<'TRANSCRIPT'
built with qelw2x_32.h 1.0.0
GetIniData: 1 QEL_INI_FILLED
KeySelOpenKeyRing: 0 QEL_OK
  0xA11CE001 2048 1998/03/15 es     Alice Example <alice@example.org>
  0xA11CE001 2048 1998/03/15 es     Alice Example <alice@work.example.com>
  0xB0B0B002 1024 2001/07/01 e      Bob Builder <bob@example.net>
  0xCA401003 1536 2016/01/01 s  (dated) Carol Signer <carol@example.com>
  0xCA401003 1536 2016/01/01 s  (dated) Carol Signer (work) <c.signer@corp.example>
  0xCA401003 1536 2016/01/01 s  (dated) Carol S. <carol@old.example>
  0xDA7E0004 1024 1997/01/01 es exp Dave Expired <dave@example.org>
  0x0E7E0005 2048 1999/05/05 es rev Eve Revoked <eve@example.com>
  0xF4A40006 1024 2003/09/09 es dis Frank Disabled <frank@example.net>
  0x64ACE007 2047 2005/06/30 e      Grace Withdrawn <grace@example.org>
  0x4E1D1008 4096 2012/02/29 es     Heidi Longterm <heidi@example.de>
  0x4E1D1008 4096 2012/02/29 es     Heidi L. <hl@example.de>
KeySelGetNextKey: 8 QEL_END_OF_KEYRING
Analyze: 0 QEL_ANALYZE_NOTHING
KeySel: 0 QEL_KEYSEL_OK
  signing key 0xA11CE001 Alice Example <alice@example.org>
GetPwdForSignFile: 0 QEL_PWD_OK
  a pass phrase of 13 characters: the engine would sign now
PutIniData: 1 Notary entries written
TRANSCRIPT
)
mask_dated() {
    sed -E 's/^(  0xCA401003 [0-9]+ [0-9/]+ .. ).{3}/\1(dated)/'
}

for way in cmake-mingw pkg-config cmake-msvc; do
    printf '[QEL]\r\nMyName=Alice Example <alice@example.org>\r\n[QELW]\r\nPubRing1=%s\r\nSecRing1=%s\r\n' \
        "$pubring" "$secring" >"$ini"
    actual=$(cd "$work" && "$build/wine-exec.sh" "$work/$way/main_program.exe" --answer "correct horse" "$file" 2>&1 |
             tr -d '\r' | mask_dated)
    status=${PIPESTATUS[0]}
    [ "$status" = 0 ] || fail "$way: main_program exit $status"
    [ "$actual" = "$expected" ] || fail "$way: main_program's output:$(diff <(echo "$expected") <(echo "$actual"))"
    # PutIniData wrote the settings back: the keyring path as the library keeps it, lower-cased
    grep -q -F "PubRing1=${pubring,,}" "$ini" || fail "$way: PutIniData did not write PubRing1 back"
done

# ---- find_package and the versions the package has ----
# version asked for | pointer bytes | what CMake says
version_cases=(
    "1|4|found qelw2x_32 1.0.0"
    "1.0.0|4|found qelw2x_32 1.0.0"
    '2.0|4|that is compatible with requested version "2.0"'
    '0.9|4|that is compatible with requested version "0.9"'
    '1.1|4|that is compatible with requested version "1.1"'
    '1.0|8|1.0.0 (32bit)'
)
for case in "${version_cases[@]}"; do
    IFS='|' read -r wanted bytes says <<<"$case"
    out=$(cmake -S "$src/tests/package/wanted_version" -B "$work/wanted-$wanted-$bytes" \
                -DCMAKE_PREFIX_PATH="$pkg" -DQEL_WANTED="$wanted" -DQEL_POINTER_BYTES="$bytes" 2>&1)
    status=$?
    out=$(tr -s ' \n' ' ' <<<"$out")   # CMake wraps its messages
    case "$says" in
    found*) [ "$status" = 0 ] || fail "find_package $wanted ($bytes-byte pointers): refused: $out" ;;
    *) [ "$status" != 0 ] || fail "find_package $wanted ($bytes-byte pointers): accepted" ;;
    esac
    grep -q -F "$says" <<<"$out" || fail "find_package $wanted ($bytes-byte pointers): no \"$says\" in: $out"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "the package: built three ways, run on the sample data, versions checked"
