#!/bin/bash
# Checks of the Windows build, run by the Linux build's tests:
#   win32_check.sh prefix            makes the wine prefix that the other checks share
#   win32_check.sh programs          kuvhost.exe, kuvabicheck.exe and kuvdigest.exe import only KERNEL32.dll
#                                    and msvcrt.dll
#   win32_check.sh host              kuvhost.exe under wine refuses a system DLL as a plug-in
#                                    and takes absolute Unix paths
#   win32_check.sh exports PLUGIN    the DLL imports only KERNEL32.dll and msvcrt.dll and
#                                    exports kuvf00x.dll with the 21 ordinals
#   win32_check.sh abi PLUGIN        kuvabicheck.exe passes the DLL under wine
#   win32_check.sh renders PLUGIN    kuvhost renders the .so on Linux and kuvhost.exe the .dll
#                                    under wine byte for byte alike
#   win32_check.sh digests PLUGIN    kuvdigest.exe under wine renders the DLL's recorded cases
#                                    to the digests of the table KUV_DIGEST_TABLE
# Environment: KUV_LINUX_DIR and KUV_WIN32_DIR (the two build trees), KUV_WORK_DIR (scratch),
# WINEPREFIX, KUV_WINE_TESTS (ON: a missing Windows build or wine fails the check; AUTO: it
# skips it with exit code 77, except under CI).
set -euo pipefail

mode=$1
plugin=${2:-}
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

unavailable() {
    if [[ ${KUV_WINE_TESTS:-AUTO} == ON || -n ${CI:-} ]]; then
        fail "$*"
    fi
    echo "skipped: $* (configure with -DKUV_WINE_TESTS=OFF to leave these checks out)"
    exit 77
}

need_windows_build() {
    [[ -f $KUV_WIN32_DIR/bin/kuvhost.exe ]] ||
        unavailable "no Windows build in $KUV_WIN32_DIR: build the win32 preset first"
    if [[ -n $plugin && ! -f $KUV_WIN32_DIR/plugins/$plugin.dll ]]; then
        fail "$KUV_WIN32_DIR/plugins/$plugin.dll is missing: the Windows build is out of date"
    fi
    return 0
}

need_wine() {
    command -v wine >/dev/null || unavailable "wine is not installed"
    [[ -f $WINEPREFIX/.kuv-ready ]] || fail "no wine prefix in $WINEPREFIX: run the check 'prefix' first"
}

# A path as the Windows programs take it: relative to here, with backslashes.
windows_path() {
    local relative
    relative=$(realpath --relative-to="$PWD" "$1")
    echo "${relative//\//\\}"
}

need_objdump() {
    command -v i686-w64-mingw32-objdump >/dev/null ||
        unavailable "i686-w64-mingw32-objdump is not installed"
}

# Counts in `failures` every DLL that FILE imports besides KERNEL32.dll and msvcrt.dll.
check_imports() {
    local file=$1 allowed=" kernel32.dll msvcrt.dll " name
    while read -r name; do
        if [[ $allowed != *" ${name,,} "* ]]; then
            echo "FAILED: $(basename "$file") imports $name; only KERNEL32.dll and msvcrt.dll may be"
            failures=$((failures + 1))
        fi
    done < <(i686-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
}

check_exports() {
    need_objdump
    local dll=$KUV_WIN32_DIR/plugins/$plugin.dll tables
    tables=$(i686-w64-mingw32-objdump -p "$dll")
    local failures=0
    check_imports "$dll"

    local module
    module=$(sed -n 's/^Name\s\+[0-9a-f]\+ //p' <<<"$tables")
    if [[ $module != kuvf00x.dll ]]; then
        echo "FAILED: the export directory names the module '$module', not kuvf00x.dll"
        failures=$((failures + 1))
    fi
    if ! grep -q '^Ordinal Base\s\+1$' <<<"$tables"; then
        echo "FAILED: the ordinals do not start at 1"
        failures=$((failures + 1))
    fi

    # objdump lists each name with its ordinal less the base.
    local expected actual
    expected=$(printf '%s\n' KUV_version KUV_class KUV_computeBorder KUV_filter KUV_rectwidth \
        KUV_margin KUV_partSize KUV_totalSize KUV_nextDstRect KUV_nextSrcRect KUV_startDstRect \
        KUV_startSrcRect KUV_nameText KUV_nameBitmap KUV_icon KUV_infoBitmap KUV_infoText \
        KUV_special KUV_sliderDescription KUV_sliderDefaultSetting KUV_sliderIsActive |
        awk '{ print NR, $1 }')
    actual=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$tables" |
        sed -n 's/^\s*\[\s*\([0-9]\+\)\] \(\S\+\)$/\1 \2/p' | awk '{ print $1 + 1, $2 }' | sort -n)
    if [[ $actual != "$expected" ]]; then
        echo "FAILED: the exports are not ordinals 1 to 21 in order; found:"
        echo "$actual"
        failures=$((failures + 1))
    fi
    ((failures == 0)) || exit 1
    echo "$plugin.dll: imports only KERNEL32.dll and msvcrt.dll; exports kuvf00x.dll, ordinals 1 to 21"
}

check_programs() {
    need_objdump
    local failures=0 program
    for program in kuvhost.exe kuvabicheck.exe kuvdigest.exe; do
        [[ -f $KUV_WIN32_DIR/bin/$program ]] || fail "$KUV_WIN32_DIR/bin/$program is missing"
        check_imports "$KUV_WIN32_DIR/bin/$program"
    done
    ((failures == 0)) || exit 1
    echo "kuvhost.exe, kuvabicheck.exe and kuvdigest.exe import only KERNEL32.dll and msvcrt.dll"
}

# Runs kuvhost.exe with the arguments; expects the exit code and, on stderr, the text.
expect_host() {
    local code=$1 message=$2 actual=0
    shift 2
    wine "$KUV_WIN32_DIR/bin/kuvhost.exe" "$@" >host.out 2>host.err || actual=$?
    if ((actual != code)) || { [[ -n $message ]] && ! grep -qF -- "$message" host.err; }; then
        echo "FAILED: kuvhost.exe $* exited with $actual (expected $code) and said:"
        cat host.err
        failures=$((failures + 1))
    fi
}

check_host() {
    local work=$KUV_WORK_DIR/host failures=0 library
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    # Any library has ordinals; a system DLL must be refused before any of them is called.
    for library in msvcrt kernel32 user32 gdi32; do
        expect_host 1 "is no plug-in: it lacks KUV_version" info "C:\\windows\\system32\\$library.dll"
    done
    # Absolute Unix paths are files, not Windows-style options.
    local dll=$KUV_WIN32_DIR/plugins/perserteppich.dll
    expect_host 0 "" info "$(realpath "$dll")"
    expect_host 0 "" render "$(realpath "$dll")" -o "$work/out.png" --size 16x8
    [[ -s $work/out.png ]] || { echo "FAILED: no $work/out.png"; failures=$((failures + 1)); }
    ((failures == 0)) || exit 1
    echo "kuvhost.exe refuses system DLLs and takes absolute Unix paths"
    cd /
    rm -rf "$work"
}

make_prefix() {
    command -v wine >/dev/null || unavailable "wine is not installed"
    [[ -f $WINEPREFIX/.kuv-ready ]] && return 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 ||
        fail "wineboot could not make the prefix; see $WINEPREFIX/wineboot.log"
    touch "$WINEPREFIX/.kuv-ready"
}

check_abi() {
    mkdir -p "$KUV_WORK_DIR"
    cd "$KUV_WORK_DIR"
    wine "$KUV_WIN32_DIR/bin/kuvabicheck.exe" "$(windows_path "$KUV_WIN32_DIR/plugins/$plugin.dll")"
}

check_renders() {
    local work=$KUV_WORK_DIR/$plugin
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    local linux_host=$KUV_LINUX_DIR/bin/kuvhost so=$KUV_LINUX_DIR/plugins/$plugin.so
    local windows_host=$KUV_WIN32_DIR/bin/kuvhost.exe dll
    dll=$(windows_path "$KUV_WIN32_DIR/plugins/$plugin.dll")
    local failures=0

    "$linux_host" info "$so" >info.linux.txt
    wine "$windows_host" info "$dll" | tr -d '\r' >info.windows.txt
    if ! cmp -s info.linux.txt info.windows.txt; then
        echo "FAILED: the declarations differ:"
        diff info.linux.txt info.windows.txt || true
        failures=$((failures + 1))
    fi

    local renders=(
        "defaults:"
        "step:--step 2"
        "origin:--origin 37,-21"
        "pixel-bytes:--pixel-bytes 4"
        "sliders:--sliders 0,255,17,200,3,128,90"
        "tile:--tile 7"
        "mask:--mask-enabled --margin 30 --border-color 204080 --step 3"
        "repeat:--repeat 3 --sliders 200,150,100,250,90,128,170 --size 96x64"
    )
    local render name options
    for render in "${renders[@]}"; do
        name=${render%%:*}
        read -r -a options <<<"${render#*:}"
        "$linux_host" render "$so" -o "$name.linux.png" "${options[@]}"
        wine "$windows_host" render "$dll" -o "$name.windows.png" "${options[@]}"
        if ! cmp -s "$name.linux.png" "$name.windows.png"; then
            echo "FAILED: render '$name' (${options[*]}) differs; both pictures are in $work"
            failures=$((failures + 1))
        fi
    done
    ((failures == 0)) || exit 1
    echo "$plugin: declarations and ${#renders[@]} renders alike on Linux and Windows"
    cd /
    rm -rf "$work"
}

check_digests() {
    mkdir -p "$KUV_WORK_DIR"
    cd "$KUV_WORK_DIR"
    wine "$KUV_WIN32_DIR/bin/kuvdigest.exe" --check "$(windows_path "$KUV_DIGEST_TABLE")" \
        "$(windows_path "$KUV_WIN32_DIR/plugins/$plugin.dll")" | tr -d '\r'
}

case $mode in
    prefix)
        need_windows_build
        make_prefix
        ;;
    programs)
        need_windows_build
        check_programs
        ;;
    host)
        need_windows_build
        need_wine
        check_host
        ;;
    exports)
        need_windows_build
        check_exports
        ;;
    abi)
        need_windows_build
        need_wine
        check_abi
        ;;
    renders)
        need_windows_build
        need_wine
        check_renders
        ;;
    digests)
        need_windows_build
        need_wine
        check_digests
        ;;
    *) fail "unknown check '$mode'" ;;
esac
