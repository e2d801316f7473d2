#!/usr/bin/env bash
# Pictures of the DLL's dialog templates as they are (placeholder texts and all): each one is
# shown by the build's qelshowdlg.exe on a virtual X screen and cut out to OUT_DIR/<id>.png.
#   scripts/render-dialogs.sh [-b BUILD_DIR] [-o OUT_DIR] all | TEMPLATE_ID...
# Defaults: BUILD_DIR build, OUT_DIR docs/dialogs. Needs a built tree (scripts/build.sh).
#
# Wine runs in its own prefix, BUILD_DIR/wineprefix-x11, with the X11 driver, so the tests'
# headless prefix is left alone. There is no window manager: Wine draws the frames and
# captions itself (X11 Driver Managed=N, Decorated=N).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all_ids="208 212 214 215 216 217 218 219 220 221 224 225 209 213 222 223 300"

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
if [ $# -eq 0 ]; then
    echo "usage: $0 [-b BUILD_DIR] [-o OUT_DIR] all | TEMPLATE_ID..." >&2
    exit 2
fi
build=$(cd "$build" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
ids=$*
[ "$ids" = all ] && ids=$all_ids

fonts=$build/wine-fonts/usr/share/wine/fonts

# Everything below runs under one Xvfb: a wineserver keeps the display it started with.
if [ -z "${QEL_RENDER_DISPLAY_UP:-}" ]; then
    cmake --build "$build" --target qelshowdlg >/dev/null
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
    exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" -b "$build" -o "$out" $ids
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

failed=0
for id in $ids; do
    rm -f "$work/done" "$work/rect"
    wine "$build/bin/qelshowdlg.exe" "$id" "Z:$work/done" >"$work/rect" 2>"$work/err" </dev/null &
    pid=$!
    for _ in $(seq 100); do
        [ -s "$work/rect" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if read -r shown left top right bottom < <(tr -d '\r' <"$work/rect") && [ "$shown" = "$id" ]; then
        import -window root "$work/screen.png"
        /usr/bin/convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -strip -define png:exclude-chunks=date,time "$out/$id.png"
        echo "$out/$id.png"
    else
        echo "template $id: not shown: $(cat "$work/err")" >&2
        failed=1
    fi
    touch "$work/done"
    wait $pid || failed=1
done
exit $failed
