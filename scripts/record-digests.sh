#!/bin/bash
# Records the render digests of every plug-in of the Linux build into
# tests/digests/render-digests.txt. Only for a change that is meant to paint new bytes; speed
# work and every other change must leave the table as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux-i386 >/dev/null
cmake --build --preset linux-i386
table=tests/digests/render-digests.txt
plugins=()
for plugin in build/linux-i386/plugins/*.so; do
    [[ $(basename "$plugin") == libkuvkernel.so ]] || plugins+=("$plugin")
done
{
    echo "# The digest of every recorded render: plug-in, case, xxHash3 of the bytes it painted."
    echo "# Recorded by scripts/record-digests.sh; never re-recorded to make a test pass."
    build/linux-i386/bin/kuvdigest "${plugins[@]}"
} >"$table.new"
mv "$table.new" "$table"
echo "record-digests: $(grep -vc '^#' "$table") renders of ${#plugins[@]} plug-ins in $table"
