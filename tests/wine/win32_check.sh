#!/bin/bash
# Checks of the Windows build, run by the Linux build's tests:
#   win32_check.sh prefix            makes the wine prefix that the other checks share and
#                                    starts its wine server, which stays for the whole run
#   win32_check.sh stop-server       stops that wine server after the checks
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
#   win32_check.sh unicode           kuvhost.exe takes names outside ASCII, inside and outside
#                                    the ANSI code page, for every file and folder it is given
#   win32_check.sh outputs           kuvhost.exe writes through links and into a FIFO, and
#                                    refuses a loop of links, leaving the links as they were;
#                                    writers at once and failed writes leave no temporary file
#   win32_check.sh plugin-paths      kuvhost.exe loads the plug-in file named, whatever lies
#                                    beside it or in the system folder under the same name
#   win32_check.sh standard-output   kuvhost.exe, kuvdigest.exe and kuvabicheck.exe fail, saying
#                                    why, where what they print cannot be written
#   win32_check.sh damaged-dlls      kuvhost.exe refuses damaged DLLs before loading them, one
#                                    that exports by ordinal only for its names, and a crashing
#                                    plug-in ends its run at once
#   win32_check.sh interrupts        Ctrl-C at kuvhost.exe's terminal ends a render and a gallery
#                                    with STATUS_CONTROL_C_EXIT, leaving the earlier files and no
#                                    temporary; a second gallery into a folder is refused
# Environment: KUV_LINUX_DIR and KUV_WIN32_DIR (the two build trees), KUV_WORK_DIR (scratch),
# WINEPREFIX, KUV_WINE_TESTS (ON: a missing Windows build or wine fails the check; AUTO: it
# skips it with exit code 77, except under CI).
set -euo pipefail

mode=$1
plugin=${2:-}
# Without its debugger, wine ends a program that crashes at once: the debugger can hang for
# minutes on a crash inside the system loader.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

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

# Runs kuvhost.exe with the arguments; expects the exit code and, on stderr, the text. A run
# that hangs is ended after a minute, with the code 124.
expect_host() {
    local code=$1 message=$2 actual=0
    shift 2
    timeout 60 wine "$KUV_WIN32_DIR/bin/kuvhost.exe" "$@" >host.out 2>host.err || actual=$?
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
    finish_check "kuvhost.exe refuses system DLLs and takes absolute Unix paths"
}

# Ends a check that works in its own folder: exits 1 where `failures` counted any, else says
# what held and removes the folder `work`.
finish_check() {
    ((failures == 0)) || exit 1
    echo "$1"
    cd /
    rm -rf "$work"
}

# Counts in `failures` a check that did not hold: `expect WHAT COMMAND...`.
expect() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

# The Unix names below here, a link with its target and a FIFO marked, sorted.
names_here() {
    find . -mindepth 1 -printf '%P\t%y\t%l\n' |
        awk -F'\t' '{ print $1 ($2 == "l" ? " -> " $3 : $2 == "p" ? " (fifo)" : "") }' | LC_ALL=C sort
}

# Counts a failure, saying WHAT, unless names_here gives the lines of EXPECTED in any order.
expect_names_here() {
    local expected=$1 what=$2 actual
    actual=$(names_here)
    if [[ $actual != "$(LC_ALL=C sort <<<"$expected")" ]]; then
        echo "FAILED: $what; found:"
        echo "$actual"
        failures=$((failures + 1))
    fi
}

check_unicode() {
    local work=$KUV_WORK_DIR/unicode failures=0 name
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    # Wine maps Unix names to Windows ones by the locale's character set.
    export LANG=C.UTF-8
    local so=$KUV_LINUX_DIR/plugins/perserteppich.so
    local dll=$KUV_WIN32_DIR/plugins/perserteppich.dll
    local linux_host=$KUV_LINUX_DIR/bin/kuvhost
    "$linux_host" render "$so" -o reference.png --size 16x8
    "$linux_host" render "$so" --in reference.png -o from-input.png --size 12x6
    # In the ANSI code page (Windows-1252) and outside it.
    for name in "Grüße-äöü" "名前"; do
        cp "$dll" "$name.dll"
        expect_host 0 "" info "$name.dll"
        expect "info $name.dll shows the plug-in" grep -q $'^Pattern: Perserteppich\r$' host.out
        expect_host 0 "" render "$name.dll" -o "$name.png" --size 16x8
        expect "-o $name.png writes the picture" cmp -s "$name.png" reference.png
        mkdir "$name"
        expect_host 0 "" render "$name.dll" -o "$name/c.png" --size 16x8
        expect "-o $name/c.png writes into the folder" cmp -s "$name/c.png" reference.png
        expect_host 0 "" render "$name.dll" --in "$name.png" -o "$name/from-input.png" --size 12x6
        expect "--in $name.png reads the picture" cmp -s "$name/from-input.png" from-input.png
        mkdir "$name-plugins"
        cp "$dll" "$name-plugins/$name.dll"
        expect_host 0 "" gallery --plugins "$name-plugins" -o "$name-gallery"
        expect "gallery says where it wrote" grep -qF "1 plug-in rendered into $name-gallery" host.out
    done
    local expected
    expected=$(for name in "Grüße-äöü" "名前"; do
        printf '%s\n' "$name" "$name.dll" "$name.png" "$name/c.png" "$name/from-input.png" \
            "$name-plugins" "$name-plugins/$name.dll" "$name-gallery" "$name-gallery/index.html" \
            "$name-gallery/$name.png"
    done
    printf '%s\n' from-input.png host.err host.out reference.png)
    expect_names_here "$expected" "the files are not under their Unix names"
    finish_check "kuvhost.exe takes names in and outside the ANSI code page for PLUGIN, --in, -o, --plugins and gallery -o"
}

check_outputs() {
    local work=$KUV_WORK_DIR/outputs failures=0
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    local dll
    dll=$(windows_path "$KUV_WIN32_DIR/plugins/perserteppich.dll")
    expect_host 0 "" render "$dll" -o direct.png --size 16x8

    # A link in another folder with a relative target: the target is found from the link's
    # folder, and the link stays.
    mkdir links pictures
    echo "an earlier picture" >pictures/real.png
    ln -s ../pictures/real.png links/out.png
    expect_host 0 "" render "$dll" -o links/out.png --size 16x8
    expect "-o through a link writes the file it names" cmp -s pictures/real.png direct.png

    # A FIFO takes the picture and stays one.
    mkfifo pipe.png
    timeout 60 cat pipe.png >piped.bin &
    local reader=$!
    expect_host 0 "" render "$dll" -o pipe.png --size 16x8
    wait "$reader" || true
    expect "the FIFO got the picture" cmp -s piped.bin direct.png

    # A loop of links is refused.
    ln -s b.png a.png
    ln -s a.png b.png
    expect_host 1 "cannot write a.png: " render "$dll" -o a.png --size 16x8

    expect_names_here "$(printf '%s\n' "a.png -> b.png" "b.png -> a.png" direct.png host.err host.out \
        links "links/out.png -> ../pictures/real.png" piped.bin "pipe.png (fifo)" pictures \
        pictures/real.png)" "the links, the FIFO or the files changed"

    # Sixteen writers of one output at once: the last rename wins, the others may be refused,
    # and none leaves a temporary file behind.
    mkdir together
    local k writers=()
    for k in $(seq 16); do
        wine "$KUV_WIN32_DIR/bin/kuvhost.exe" render "$dll" -o together/out.png --size 16x8 \
            >/dev/null 2>"together.$k.err" &
        writers+=($!)
    done
    for k in "${writers[@]}"; do wait "$k" || true; done
    expect "writers at once leave the picture" cmp -s together/out.png direct.png
    expect "the refused writers say why" not_found_but "cannot write together/out.png: Access denied" together.*.err
    rm together.*.err
    cd together
    expect_names_here "out.png" "writers at once left files behind"
    cd ..
    check_full_disk
    finish_check "kuvhost.exe writes through links and into a FIFO, refuses a loop of links and leaves no temporary file"
}

check_plugin_paths() {
    local work=$KUV_WORK_DIR/plugin-paths failures=0 name
    rm -rf "$work"
    mkdir -p "$work/program" "$work/sub" "$work/gallery-plugins"
    cd "$work"
    local plugins=$KUV_WIN32_DIR/plugins
    # A copy of the program with a different plug-in beside it under each name.
    cp "$KUV_WIN32_DIR/bin/kuvhost.exe" program/
    for name in mine version; do
        cp "$plugins/achat.dll" "program/$name.dll"
        cp "$plugins/perserteppich.dll" "$name.dll"
    done
    cp "$plugins/perserteppich.dll" msvcrt.dll
    cp "$plugins/perserteppich.dll" sub/mine.dll
    cp "$plugins/perserteppich.dll" gallery-plugins/mine.dll
    # Wine puts its own builtin in place of any DLL that has a builtin's name, whatever the
    # path it is loaded from; Windows loads the file named. Preferring the file on disk makes
    # wine load what the host asks for, while a search by name still finds the system's.
    local overrides="$WINEDLLOVERRIDES;version,msvcrt=n,b"
    for name in mine.dll ./mine.dll sub/mine.dll 'sub\mine.dll' version.dll ./version.dll msvcrt.dll; do
        local code=0
        WINEDLLOVERRIDES=$overrides wine program/kuvhost.exe info "$name" >host.out 2>host.err || code=$?
        if ((code != 0)) || [[ $(head -n 1 host.out | tr -d '\r') != "Pattern: Perserteppich" ]]; then
            echo "FAILED: kuvhost.exe info $name exited with $code and did not load the file named:"
            cat host.out host.err
            failures=$((failures + 1))
        fi
    done
    local code=0
    wine program/kuvhost.exe gallery --plugins gallery-plugins -o gallery >host.out 2>host.err || code=$?
    if ((code != 0)) || ! grep -qF "Perserteppich" gallery/index.html; then
        echo "FAILED: the gallery did not load gallery-plugins/mine.dll:"
        cat host.err
        failures=$((failures + 1))
    fi
    head -c 3000 "$plugins/perserteppich.dll" >cut.dll
    expect_host 1 "cut.dll is no plug-in: cut short at 3000 bytes" info cut.dll
    # The system's text for a file that is no program names it as %1. The loader refuses a
    # section alignment of 3, which the host's look leaves to it.
    cp "$plugins/perserteppich.dll" misaligned.dll
    put_number misaligned.dll $(($(pe_optional_header misaligned.dll) + 32)) 4 3
    expect_host 1 "cannot load misaligned.dll: Bad EXE format for misaligned.dll" info misaligned.dll
    expect "the message names the file, not %1" not_found "%1" host.err
    finish_check "kuvhost.exe loads the plug-in file named, not one of the same name beside it or in the system folder"
}

not_found() { ! grep -qF -- "$1" "$2"; }

# Counts a failure unless the Windows PROGRAM, printing into /dev/full (which wine passes on as
# a full disk), exits with 1 and says why.
expect_lost_output() {
    local program=$1 code=0
    shift
    wine "$KUV_WIN32_DIR/bin/$program" "$@" >/dev/full 2>program.err || code=$?
    if ((code != 1)) ||
        ! grep -qF "${program%.exe}: cannot write to standard output: No space left on device" program.err; then
        echo "FAILED: $program $* into /dev/full exited with $code and said:"
        cat program.err
        failures=$((failures + 1))
    fi
}

check_standard_output() {
    local work=$KUV_WORK_DIR/standard-output failures=0
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    local dll
    dll=$(windows_path "$KUV_WIN32_DIR/plugins/spitze.dll")
    expect_lost_output kuvhost.exe info "$dll"
    expect_lost_output kuvhost.exe --help
    expect_lost_output kuvdigest.exe "$dll"
    expect_lost_output kuvabicheck.exe "$dll"
    finish_check "kuvhost.exe, kuvdigest.exe and kuvabicheck.exe fail where their output cannot be written"
}

# The little-endian number of BYTES (2 or 4) at OFFSET of FILE; and VALUE put there.
get_number() { od -An -tu"$3" -j "$2" -N "$3" "$1" | tr -d ' '; }
put_number() {
    local file=$1 offset=$2 bytes=$3 value=$4 escaped="" k
    for ((k = 0; k < bytes; k++)); do escaped+=$(printf '\\x%02x' $((value >> 8 * k & 255))); done
    printf "$escaped" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
# Where a DLL's NT headers and optional header start, and the offset of its first section
# header.
pe_headers() { get_number "$1" 60 4; }
pe_optional_header() { echo $(($(pe_headers "$1") + 24)); }
pe_sections() { echo $(($(pe_optional_header "$1") + $(get_number "$1" $(($(pe_headers "$1") + 20)) 2))); }

# The file offset of data directory INDEX of FILE, as the section that holds it maps it.
pe_directory_offset() {
    local file=$1 index=$2 address header count k start
    address=$(get_number "$file" $(($(pe_optional_header "$file") + 96 + 8 * index)) 4)
    header=$(pe_sections "$file")
    count=$(get_number "$file" $(($(pe_headers "$file") + 6)) 2)
    for ((k = 0; k < count; k++, header += 40)); do
        start=$(get_number "$file" $((header + 12)) 4)
        if ((address >= start && address < start + $(get_number "$file" $((header + 16)) 4))); then
            echo $(($(get_number "$file" $((header + 20)) 4) + address - start))
            return
        fi
    done
    fail "no section of $file holds data directory $index"
}

check_damaged_dlls() {
    local work=$KUV_WORK_DIR/damaged-dlls failures=0
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    local dll=$KUV_WIN32_DIR/plugins/spitze.dll
    cp "$dll" export.dll
    put_number export.dll $(($(pe_optional_header export.dll) + 96)) 4 $((0x7fff0000))
    expect_host 1 "export.dll is no plug-in: the export directory at 0x7fff0000 lies outside the image" \
        info export.dll
    cp "$dll" raw-data.dll
    local size
    size=$(stat -c %s raw-data.dll)
    put_number raw-data.dll $(($(pe_sections raw-data.dll) + 20)) 4 $((size - 16))
    expect_host 1 "raw-data.dll is no plug-in: cut short at $size bytes: section .text's raw data" \
        info raw-data.dll
    # Wine's loader would fault on it and never return.
    cp "$dll" imports.dll
    put_number imports.dll "$(pe_directory_offset imports.dll 1)" 4 $((0x7fff0000))
    expect_host 1 "imports.dll is no plug-in: KERNEL32.dll's import lookup table at 0x7fff0000 lies outside the image" \
        info imports.dll
    expect "wine's loader did not fault" not_found_but "is no plug-in" host.err
    # Exports by ordinal only are no damage: the DLL is loaded and refused for its names.
    cp "$dll" no-names.dll
    local exports
    exports=$(pe_directory_offset no-names.dll 0)
    put_number no-names.dll $((exports + 24)) 4 0
    put_number no-names.dll $((exports + 32)) 4 0
    put_number no-names.dll $((exports + 36)) 4 0
    expect_host 1 "no-names.dll is no plug-in: it lacks KUV_version" info no-names.dll
    cp "$dll" machine.dll
    put_number machine.dll $(($(pe_headers machine.dll) + 4)) 2 $((0x8664))
    expect_host 1 "machine.dll is no plug-in: a PE file for another machine (0x8664), not for i386" \
        info machine.dll
    mkdir plugins
    cp export.dll plugins/
    expect_host 1 "export.dll is no plug-in: the export directory at 0x7fff0000" gallery --plugins plugins -o gallery
    expect "the gallery wrote nothing" test ! -e gallery
    # A plug-in whose code crashes: the run ends with the crash's code (that of an access
    # violation, 0xc0000005, cut to 8 bits), not in a debugger.
    cp "$KUV_WIN32_DIR/tests/wine/kuvcrashing.dll" crashing.dll
    expect_host 5 "Unhandled page fault" info crashing.dll
    finish_check "kuvhost.exe refuses damaged DLLs before loading them, one that exports by ordinal only for its names; a crashing plug-in ends its run at once"
}

# No line of the FILES but those with TEXT (or empty ones).
not_found_but() {
    local text=$1
    shift
    ! cat "$@" | tr -d '\r' | grep -v -e '^$' -e "$text" >/dev/null
}

# The names on the disk, and each file's size, time and bytes (a folder's time moves with
# every file made and removed in it).
files_on_disk() {
    find disk -mindepth 1 \( -type d -printf '%P/\n' \) -o -printf '%P %s %T@\n' | LC_ALL=C sort
    md5sum disk/keep.png disk/g/perserteppich.png
}

# A failed write on a full disk (a tmpfs, where this may mount one) says so and leaves the
# user's files as they were, to the time, and no temporary file. Room is left for a small
# picture but not for perserteppich's.
check_full_disk() {
    mkdir disk
    if ! mount -t tmpfs -o size=64k tmpfs disk 2>/dev/null; then
        echo "note: no tmpfs could be mounted here; the full disk is not checked"
        return 0
    fi
    trap "umount '$PWD/disk'" EXIT
    mkdir disk/g gallery-plugins
    echo "an earlier picture" >disk/keep.png
    head -c 5000 /dev/urandom >disk/g/perserteppich.png
    touch -d 2001-01-01 disk/keep.png disk/g/perserteppich.png
    head -c 45056 /dev/zero >disk/fill
    local before
    before=$(files_on_disk)
    expect_host 1 "cannot write disk/keep.png: " render "$dll" -o disk/keep.png
    expect "a full disk is named as such" grep -qiE "keep.png: .*(disk|space)" host.err
    cp "$KUV_WIN32_DIR/plugins/farbverlaeufe.dll" "$KUV_WIN32_DIR/plugins/perserteppich.dll" gallery-plugins/
    expect_host 1 "perserteppich.png: " gallery --plugins gallery-plugins -o disk/g
    expect "a full disk leaves the files as they were" \
        test "$(files_on_disk)" == "$before"
    rm -r gallery-plugins
    umount disk
    trap - EXIT
    rmdir disk
}

# Starts kuvhost.exe with the arguments at a pseudo-terminal of its own, in the background;
# ctrl_c types Ctrl-C there, and end_at_terminal waits for the run's end and puts its exit
# code into `code`.
start_at_terminal() {
    rm -f keys
    mkfifo keys
    local command
    # script runs the command through $SHELL, or sh where none is set; exec leaves no shell
    # between the terminal and wine, as sh would itself die of the Ctrl-C.
    command=$(printf '%q ' exec wine "$KUV_WIN32_DIR/bin/kuvhost.exe" "$@")
    (
        code=0
        timeout 120 script -qefc "$command" /dev/null <keys >terminal.out 2>&1 || code=$?
        echo "$code" >terminal.code
    ) &
    terminal=$!
    exec 4>keys
}
ctrl_c() { printf '\003' >&4; }
end_at_terminal() {
    wait "$terminal"
    exec 4>&-
    code=$(cat terminal.code)
}

# The Unix names below FOLDER and the bytes of each regular file.
folder_state() {
    (cd "$1" && names_here && find . -type f -exec md5sum {} + | LC_ALL=C sort)
}

check_interrupts() {
    local work=$KUV_WORK_DIR/interrupts failures=0 code
    rm -rf "$work"
    mkdir -p "$work/gallery" "$work/gallery-plugins"
    cd "$work"
    # STATUS_CONTROL_C_EXIT, 0xC000013A, cut to 8 bits.
    local interrupted=$((0xc000013a & 255))
    local spitze
    spitze=$(windows_path "$KUV_WIN32_DIR/plugins/spitze.dll")

    # A render whose source comes through a FIFO waits for it once it runs: Ctrl-C then.
    echo "an earlier picture" >out.png
    mkfifo source.png
    start_at_terminal render "$spitze" --in source.png -o out.png
    exec 5>source.png
    ctrl_c
    end_at_terminal
    exec 5>&-
    expect "Ctrl-C ends the render with $interrupted, not $code" test "$code" == "$interrupted"
    expect "the interrupted render leaves the earlier picture" grep -qx "an earlier picture" out.png
    expect_names_here "$(printf '%s\n' "keys (fifo)" out.png "source.png (fifo)" terminal.code terminal.out gallery \
        gallery-plugins)" "the interrupted render left files behind"

    # A gallery waits at a FIFO in its folder, which takes its picture only when all the other
    # new files are written beside the ones they replace, and the FIFO's buffer is full.
    cp "$KUV_WIN32_DIR/plugins/achat.dll" "$KUV_WIN32_DIR/plugins/kreise.dll" \
        "$KUV_WIN32_DIR/plugins/wachsdecke.dll" gallery-plugins/
    echo "an earlier achat" >gallery/achat.png
    echo "an earlier page" >gallery/index.html
    mkfifo gallery/wachsdecke.png
    local before
    before=$(folder_state gallery)
    start_at_terminal gallery --plugins gallery-plugins -o gallery
    timeout 60 head -c 1 gallery/wachsdecke.png >/dev/null
    expect "the gallery's new files wait beside the earlier ones" test -n "$(find gallery -name '.kuv*.tmp')"
    # Meanwhile a second gallery into the folder is refused, and a render into it works.
    expect_host 1 "kuvhost: another kuvhost is writing a gallery into gallery" \
        gallery --plugins gallery-plugins -o gallery
    expect_host 0 "" render "$spitze" -o gallery/extra.png --size 16x8
    rm gallery/extra.png
    ctrl_c
    end_at_terminal
    expect "Ctrl-C ends the gallery with $interrupted, not $code" test "$code" == "$interrupted"
    expect "the interrupted gallery leaves the folder as it was" test "$(folder_state gallery)" == "$before"
    finish_check "Ctrl-C at kuvhost.exe's terminal ends a render and a gallery with $interrupted and leaves the earlier files and no temporary; a second gallery into a folder is refused"
}

make_prefix() {
    command -v wine >/dev/null || unavailable "wine is not installed"
    [[ -f $WINEPREFIX/.kuv-ready ]] && return 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 ||
        fail "wineboot could not make the prefix; see $WINEPREFIX/wineboot.log"
    # The server writes the new prefix's registry as it ends.
    wineserver -w
    touch "$WINEPREFIX/.kuv-ready"
}

# A wine program that starts while the server ends (a few seconds after its last program)
# loses its connection. So one server is kept for the whole run, from before the first check
# to after the last; one left by an earlier run, ending or kept, is stopped first. The server
# and the system processes wine starts with its first program get a log for their output:
# started by a check, they would keep its output open, and ctest would wait on it.
start_server() {
    wineserver -k 2>/dev/null || true
    wineserver -p </dev/null >"$WINEPREFIX/wineserver.log" 2>&1 ||
        fail "the wine server did not start; see $WINEPREFIX/wineserver.log"
    wineboot </dev/null >>"$WINEPREFIX/wineserver.log" 2>&1 ||
        fail "wine did not start in the prefix; see $WINEPREFIX/wineserver.log"
}

stop_server() {
    command -v wineserver >/dev/null || unavailable "wine is not installed"
    [[ -d $WINEPREFIX ]] || return 0
    wineserver -k 2>/dev/null || true
}

# Runs a wine program, and once more where something outside it killed it with SIGKILL,
# which no program under wine gets from itself: on a machine busy with many wine programs at
# once, now and then a new one is. What the program itself does wrong still fails the check.
# Only for runs that can be repeated: the per-plug-in checks below.
wine_again_if_killed() {
    local code=0
    wine "$@" || code=$?
    if ((code == 128 + 9)); then
        echo "note: wine $(basename "$1") was killed from outside; it runs once more" >&2
        code=0
        wine "$@" || code=$?
    fi
    return $code
}

check_abi() {
    mkdir -p "$KUV_WORK_DIR"
    cd "$KUV_WORK_DIR"
    wine_again_if_killed "$KUV_WIN32_DIR/bin/kuvabicheck.exe" "$(windows_path "$KUV_WIN32_DIR/plugins/$plugin.dll")"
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
    wine_again_if_killed "$windows_host" info "$dll" | tr -d '\r' >info.windows.txt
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
        wine_again_if_killed "$windows_host" render "$dll" -o "$name.windows.png" "${options[@]}"
        if ! cmp -s "$name.linux.png" "$name.windows.png"; then
            echo "FAILED: render '$name' (${options[*]}) differs; both pictures are in $work"
            failures=$((failures + 1))
        fi
    done
    finish_check "$plugin: declarations and ${#renders[@]} renders alike on Linux and Windows"
}

check_digests() {
    mkdir -p "$KUV_WORK_DIR"
    cd "$KUV_WORK_DIR"
    wine_again_if_killed "$KUV_WIN32_DIR/bin/kuvdigest.exe" --check "$(windows_path "$KUV_DIGEST_TABLE")" \
        "$(windows_path "$KUV_WIN32_DIR/plugins/$plugin.dll")" | tr -d '\r'
}

case $mode in
    prefix)
        need_windows_build
        make_prefix
        start_server
        ;;
    stop-server) stop_server ;;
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
    unicode | outputs | plugin-paths | standard-output | damaged-dlls | interrupts)
        need_windows_build
        need_wine
        "check_${mode//-/_}"
        ;;
    *) fail "unknown check '$mode'" ;;
esac
