#!/bin/bash
# Records the render digests of every plug-in of the Linux build into
# tests/digests/render-digests.txt (or the file KUV_DIGEST_TABLE names). Only for a change that
# is meant to paint new bytes; speed work and every other change must leave the table as it is.
# The table is replaced only by a new one that was written whole and reads back as recorded.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux-i386 >/dev/null
cmake --build --preset linux-i386
table=${KUV_DIGEST_TABLE:-tests/digests/render-digests.txt}
kuvdigest=build/linux-i386/bin/kuvdigest
plugins=()
for plugin in build/linux-i386/plugins/*.so; do
    [[ $(basename "$plugin") == libkuvkernel.so ]] || plugins+=("$plugin")
done

# Beside the table, so that the move replaces it in one step.
new=$table.new
trap 'rm -f "$new"' EXIT
refuse() {
    echo "record-digests: $*; $table is left as it was" >&2
    exit 1
}
{
    echo "# The digest of every recorded render: plug-in, case, xxHash3 of the bytes it painted." &&
        echo "# Recorded by scripts/record-digests.sh; never re-recorded to make a test pass." &&
        "$kuvdigest" "${plugins[@]}"
} >"$new" || refuse "cannot write $new"
check=$("$kuvdigest" --check "$new" "${plugins[@]}") || {
    grep -v ' cases match the table$' <<<"$check" | head -n 10 >&2 || true
    refuse "$new does not read back as recorded"
}
mv "$new" "$table"
trap - EXIT
echo "record-digests: $(grep -vc '^#' "$table") renders of ${#plugins[@]} plug-ins in $table"
