#!/usr/bin/env bash
# Installs what it needs, builds only what it runs (the DLL and the host program; the
# sample data is in sample/), and runs the host program on the sample data: the DLL loaded
# by name as the main program loads it, in the build's private Wine prefix. scripts/test.sh
# installs and builds the rest.
#   scripts/demo.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

bash "$root/scripts/setup.sh" --demo
cmake -S "$root" -B "$build" -G Ninja >/dev/null
work=$(mktemp -d)
trap 'wait || true; "$build/wine-prefix.sh" stop; rm -rf "$work"' EXIT
# The Wine prefix is made (the first time: some seconds) while the DLL and the host build.
# The host loads the DLL at run time: it needs neither import library.
"$build/wine-prefix.sh" start &
prefix_start=$!
cmake --build "$build" --target qelw2x_32 qelhost
wait "$prefix_start"
host() {
    echo
    echo "\$ qelhost $*"
    "$build/wine-exec.sh" "$build/bin/qelhost.exe" "$@" || true
}
cd "$root"
host list sample/pubring.pkr
host list sample/secring.skr 2
host count sample/pubring.pkr
host count --skip-invalid sample/pubring.pkr
host count --search alice sample/pubring.pkr sample/secring.skr
host count --signer 0xA11CE001 sample/pubring.pkr
host count --mode 2 --alg 1,3 sample/secring.skr
host settings --install sample/settings/QELW_32.INI
host analyze sample/analyze/*
# The dialogs, headless: the host types for the user and presses OK (or lets the typed keys
# collect the bits). At a display (QEL_WINE_DISPLAY=x11) leave out --type and --ok to use
# them yourself.
host passphrase sign-file --type 'correct horse' --ok
host passphrase access --again --type secret --ok
host random 24 --type qwer
# Key selection: the host shows the list it sees, picks lines by index and presses OK (or
# runs a search first); each key handed to the result callback is printed. The single
# secret key that matches is chosen without a dialog.
host select --print --pick 0,2 --ok sample/pubring.pkr
host select --search heidi --pick 0 --ok sample/pubring.pkr
host select --secret --alg 3 sample/secring.skr
# Key groups: the sample group file, listed; then the group dialog on a copy of the samples
# (the group file is found beside the first keyring): the host picks two keys, names the
# group, saves it and closes, and the copy is listed again. With --show-groups the groups
# come first in the key selection dialog, and a chosen group hands over its member keys.
host groups list sample/GROUPDEF.QEL
cp sample/pubring.pkr sample/GROUPDEF.QEL "$work/"
host groups --pick 4,6 --add --name Team --save --close "$work/pubring.pkr"
host groups list "$work/GROUPDEF.QEL"
host select --show-groups --print --pick 4 --ok "$work/pubring.pkr"
