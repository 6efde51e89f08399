#!/bin/bash
# Records the render digests of every plug-in of the Linux build into
# tests/digests/render-digests.txt, or the file KUV_DIGEST_TABLE names (from the caller's
# folder). Only for a change that is meant to paint new bytes; speed work and every other
# change must leave the table as it is. The table is replaced only by a new one that was
# written whole and reads back as recorded; a link stays and the file it leads to is replaced.
set -euo pipefail

name=${KUV_DIGEST_TABLE:-}
refuse() {
    echo "record-digests: $*; ${name:-the table} is left as it was" >&2
    exit 1
}

# The name is the caller's: it is resolved before the move to the repository, and the table
# is looked at before anything is built, so that a refusal costs nothing.
repository=$(cd "$(dirname "$0")/.." && pwd -P)
[[ -n $name ]] || name=$repository/tests/digests/render-digests.txt
if ! table=$(readlink -f -- "$name"); then
    if [[ -L $name ]]; then
        refuse "the links of $name lead nowhere (a loop, or a folder that does not exist)"
    fi
    refuse "the folder of $name does not exist"
fi
through=""   # where links led elsewhere, the name as given
[[ $table == "$(realpath -ms -- "$name")" ]] || through=$name
if [[ -e $table && ! -f $table ]]; then
    kind="a file of another kind"
    if [[ -d $table ]]; then
        kind="a folder"
    elif [[ -p $table ]]; then
        kind="a FIFO"
    elif [[ -b $table || -c $table ]]; then
        kind="a device"
    elif [[ -S $table ]]; then
        kind="a socket"
    fi
    [[ -z $through ]] || kind="a link to $kind, $table"
    refuse "$name is $kind, not a table file"
fi

cd "$repository"
cmake --preset linux-i386 >/dev/null
cmake --build --preset linux-i386
kuvhost=build/linux-i386/bin/kuvhost
kuvdigest=build/linux-i386/bin/kuvdigest
plugins=()
for plugin in build/linux-i386/plugins/*.so; do
    [[ $(basename "$plugin") == libkuvkernel.so ]] || plugins+=("$plugin")
done

# Every plug-in is loaded once before the renders, so that a file that is no plug-in is named
# at once rather than after minutes of rendering.
for plugin in "${plugins[@]}"; do
    why=$("$kuvhost" info "$plugin" 2>&1 >/dev/null) || refuse "${why#kuvhost: }"
done

# Beside the table, so that the move replaces it in one step; a name of its own, so that
# nothing that lies there is written through or removed.
new=$(mktemp "$(dirname "$table")/.render-digests.XXXXXXXX") || refuse "cannot make a file beside $table"
trap 'rm -f "$new"' EXIT
if [[ -e $table ]]; then
    chmod --reference="$table" "$new"
else
    chmod "$(printf '%o' $((0666 & ~$(umask))))" "$new"
fi
{
    echo "# The digest of every recorded render: plug-in, case, xxHash3 of the bytes it painted." &&
        echo "# Recorded by scripts/record-digests.sh; never re-recorded to make a test pass." &&
        "$kuvdigest" "${plugins[@]}"
} >"$new" || refuse "cannot write $new"
check=$("$kuvdigest" --check "$new" "${plugins[@]}") || {
    grep -v ' cases match the table$' <<<"$check" | head -n 10 >&2 || true
    refuse "$new does not read back as recorded"
}
mv "$new" "$table" || refuse "cannot replace $table"
trap - EXIT
echo "record-digests: $(grep -vc '^#' "$table") renders of ${#plugins[@]} plug-ins in $table${through:+ (through $through)}"
