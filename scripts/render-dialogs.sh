#!/usr/bin/env bash
# Pictures of the DLL's dialogs as a person sees them: the host program brings each one up
# (qelhost passphrase KIND ..., qelhost random BITS ..., qelhost select ... or qelhost
# groups ...) on a virtual X screen, types a sample phrase into the pass-phrase and
# random-bits dialogs (--type), picks lines or types a search in the key selection dialog and
# does the steps of its row in the group dialog, and the dialog is cut out to
# OUT_DIR/NAME.png; then the host presses Cancel (--cancel-after), which closes the group
# dialog without saving.
#   scripts/render-dialogs.sh [-b BUILD_DIR] [-o OUT_DIR] all | NAME...
# Defaults: BUILD_DIR build, OUT_DIR docs/dialogs. Needs a built tree (scripts/build.sh).
#
# Wine runs in its own prefix, BUILD_DIR/wineprefix-x11, with the X11 driver, so the tests'
# headless prefix is left alone. There is no window manager: Wine draws the frames and
# captions itself (X11 Driver Managed=N, Decorated=N), and the dialog's X window is found
# with xwininfo by its title. The pictures with groups read a copy of the sample group file,
# made afresh for each (listing the groups rewrites the file).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The typed sample (a sample, not anyone's pass phrase: the host never prints it).
sample='correct horse'
# The random-bits dialog at a quarter and at three quarters of its bits: the host's
# demonstration accumulator counts 6 bits for each key that is not a repeat, so 5 and 15
# different keys bring 120 bits to 30 and 90.
random_bits=120
quarter_keys=abcde
three_quarter_keys=abcdefghijklmno
# picture name | qelhost arguments; the pass-phrase and random-bits pictures have the sample
# typed in unless their arguments type something else, the key selection and group pictures
# do what their arguments say (keyrings are given from the source tree's top; @groups is the
# folder of the group file's copy)
pictures=(
    "passphrase-sign-file|passphrase sign-file"
    "passphrase-sign-file-shown|passphrase sign-file --show"
    "passphrase-sign-key|passphrase sign-key"
    "passphrase-sign-key-shown|passphrase sign-key --show"
    "passphrase-decrypt|passphrase decrypt"
    "passphrase-decrypt-shown|passphrase decrypt --show"
    "passphrase-idea-decrypt|passphrase idea-decrypt"
    "passphrase-idea-decrypt-shown|passphrase idea-decrypt --show"
    "passphrase-access|passphrase access"
    "passphrase-access-shown|passphrase access --show"
    "passphrase-access-again|passphrase access --again"
    "passphrase-access-again-shown|passphrase access --again --show"
    "passphrase-custom|passphrase custom"
    "passphrase-custom-shown|passphrase custom --show"
    "passphrase-keygen|passphrase keygen"
    "passphrase-keygen-shown|passphrase keygen --show"
    "passphrase-idea-encrypt|passphrase idea-encrypt"
    "passphrase-idea-encrypt-shown|passphrase idea-encrypt --show"
    "passphrase-sign-file-shown-bold|passphrase sign-file --show --bold"
    "random-bits|random 128"
    "random-bits-quarter|random $random_bits --type $quarter_keys"
    "random-bits-three-quarters|random $random_bits --type $three_quarter_keys"
    "keysel-recipients|select --idea-button --button define-groups --pick 0,2 sample/pubring.pkr"
    "keysel-recipients-short|select --short --idea-button --button define-groups --pick 0,2 sample/pubring.pkr"
    "keysel-signing-key|select --secret --pick 5 sample/secring.skr"
    "keysel-search|select --idea-button --button define-groups --type heidi sample/pubring.pkr"
    "keysel-fingerprint|select --fingerprint --pick 0,7 sample/pubring.pkr"
    "keysel-groups|select --show-groups --group-dir @groups --idea-button --button define-groups --pick 3,7 sample/pubring.pkr"
    "groups-details|groups --group-dir @groups --details --pick 3 --edit sample/pubring.pkr"
    "groups-short|groups --group-dir @groups --short --pick 4,6,11 --add --name Team sample/pubring.pkr"
)
# How long a dialog stays up (the host presses Cancel then), and how long after it appears
# it is captured: the typing comes at once, the rest is painting.
hold_ms=2500
settle_s=0.8
# How long the script waits for a dialog to come up: this many looks, poll_s apart.
polls=100
poll_s=0.1
# A top-level window smaller than this either way is not a dialog (Wine's own helpers).
min_window_px=50

build=$root/build
out=$root/docs/dialogs
while getopts b:o: opt; do
    case $opt in
    b) build=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
usage() {
    echo "usage: $0 [-b BUILD_DIR] [-o OUT_DIR] all | NAME..." >&2
    echo "NAME: ${pictures[*]%%|*}" >&2
    exit 2
}
[ $# -eq 0 ] && usage
build=$(cd "$build" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
names=$*
if [ "$names" = all ]; then
    names=""
    for p in "${pictures[@]}"; do names="$names ${p%%|*}"; done
fi
arguments_of() {
    local p
    for p in "${pictures[@]}"; do
        [ "${p%%|*}" = "$1" ] && { echo "${p#*|}"; return 0; }
    done
    return 1
}
for name in $names; do
    arguments_of "$name" >/dev/null || { echo "no picture named $name" >&2; usage; }
done

fonts=$build/wine-fonts/usr/share/wine/fonts

# Everything below runs under one Xvfb: a wineserver keeps the display it started with.
if [ -z "${QEL_RENDER_DISPLAY_UP:-}" ]; then
    bash "$root/scripts/install-packages.sh" xvfb xauth imagemagick x11-utils
    cmake --build "$build" --target qelhost >/dev/null
    # Wine's own fonts (its MS Sans Serif, and Marlett for the caption buttons), unpacked from
    # the Debian package for this prefix only: the pictures then show the font the templates
    # name, while the tests' prefix keeps the system's substitute.
    if [ ! -d "$fonts" ] && [ -z "$(ls /usr/share/wine/fonts 2>/dev/null)" ]; then
        pkg=$(mktemp -d)
        if (cd "$pkg" && apt-get download fonts-wine) >/dev/null 2>&1; then
            dpkg-deb -x "$pkg"/fonts-wine_*.deb "$build/wine-fonts"
        else
            echo "fonts-wine not downloaded: Wine substitutes other fonts" >&2
        fi
        rm -rf "$pkg"
    fi
    export QEL_RENDER_DISPLAY_UP=1
    # shellcheck disable=SC2086
    exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" -b "$build" -o "$out" $names
fi

export WINEPREFIX=$build/wineprefix-x11 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
quiet() { "$@" </dev/null >/dev/null 2>&1; }

# Wine's helper processes inherit the streams of whoever starts them: the server and the
# prefix are started with every stream redirected.
quiet wineserver -k || true
if [ ! -f "$WINEPREFIX/.qel-x11" ]; then
    quiet wineboot -i
    quiet wineserver -w
    quiet wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    quiet wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f
    quiet wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    quiet wineserver -k || true
    quiet wineserver -w
    touch "$WINEPREFIX/.qel-x11"
fi
if [ -d "$fonts" ]; then
    cp -n "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
fi
work=$(mktemp -d)
trap 'quiet wineserver -k || true; rm -rf "$work"' EXIT
quiet wineserver -p
quiet wine wineboot   # the first program after start-up finishes the prefix's own start
# The caret does not blink here, so that a capture never misses it: in a hidden entry it is
# what shows that something was typed.
quiet wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f

# The title of the window a command brings up: the group dialog's and the key selection
# dialog's lists bring up the notice about old keys in groups first, which is not the picture.
title_of() {
    case $1 in
    groups) echo 'Key Group Create and Edit' ;;
    select) echo 'Choose the' ;;
    *) echo '' ;;
    esac
}

# The geometry "width height x y" of the one viewable top-level window of the host whose
# title starts with $1, if any.
host_window() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null |
        awk -v title="\"$1" 'index($0, "\"qelhost.exe\"") && index($0, title) { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | awk -v min="$min_window_px" '
            /Absolute upper-left X:/ { x = $NF }
            /Absolute upper-left Y:/ { y = $NF }
            /^ *Width:/ { w = $NF }
            /^ *Height:/ { h = $NF }
            /Map State: IsViewable/ { up = 1 }
            END { if (up && w > min && h > min) print w, h, x, y }'
    done | awk 'NR == 1'   # reads to the end: no write into a closed pipe fails the script
}

failed=0
cd "$root"
groups=$work/groups
mkdir -p "$groups"
for name in $names; do
    read -r -a args <<<"$(arguments_of "$name")"
    args=("${args[@]/#@groups/$groups}")
    cp sample/GROUPDEF.QEL "$groups/"
    case ${args[0]} in
    # the key selection's and the group dialog's options come before their keyrings, which
    # end their arguments
    select | groups) command=("${args[0]}" --cancel-after $hold_ms "${args[@]:1}") ;;
    *)
        command=("${args[@]}")
        [[ " ${args[*]} " == *" --type "* ]] || command+=(--type "$sample")
        command+=(--cancel-after $hold_ms)
        ;;
    esac
    title=$(title_of "${args[0]}")
    wine "$build/bin/qelhost.exe" "${command[@]}" \
        >"$work/out" 2>&1 </dev/null &
    pid=$!
    geometry=""
    for _ in $(seq $polls); do
        geometry=$(host_window "$title")
        [ -n "$geometry" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep $poll_s
    done
    if [ -n "$geometry" ]; then
        sleep $settle_s
        # the steps may have brought up another window of the same title (the group dialog's
        # other form) in the meantime
        geometry=$(host_window "$title")
        read -r width height left top <<<"$geometry"
        import -window root "$work/screen.png"
        /usr/bin/convert "$work/screen.png" -crop "${width}x${height}+$left+$top" +repage -strip \
            -define png:exclude-chunks=date,time "$out/$name.png"
        echo "$out/$name.png"
    else
        echo "$name: no dialog came up: $(cat "$work/out")" >&2
        failed=1
    fi
    # the host presses Cancel by itself; its last line says so (the group dialog: closed)
    if ! wait $pid && ! grep -q '(cancelled)' "$work/out"; then
        echo "$name: $(cat "$work/out")" >&2
        failed=1
    fi
done
exit $failed
