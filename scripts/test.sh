#!/bin/bash
# Builds all three presets and runs every test: the Linux build's (with the checks of the
# Windows build under wine) and the sanitizer build's. Fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# The Windows build first: the Linux build's wine checks test it.
cmake --preset win32
cmake --build --preset win32
cmake --preset linux-i386 -DKUV_WINE_TESTS=ON
cmake --build --preset linux-i386
cmake --preset linux-i386-asan
cmake --build --preset linux-i386-asan

# A CI log may be shown only by its end, so what failed is told again there, each failed
# test with the end of what it printed.
failed_presets=()
ctest --preset linux-i386 -j "$jobs" || failed_presets+=(linux-i386)
ctest --preset linux-i386-asan -j "$jobs" || failed_presets+=(linux-i386-asan)
((${#failed_presets[@]} == 0)) && exit 0

for preset in "${failed_presets[@]}"; do
    testing=build/$preset/Testing/Temporary
    echo
    echo "=== tests that failed in $preset:"
    cat "$testing/LastTestsFailed.log" 2>/dev/null || echo "(ctest kept no list)"
    while IFS=: read -r _ name; do
        echo "--- $name, the end of what it printed:"
        awk -v name="$name" '
            $0 ~ /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); wanted = ($0 == name); next }
            wanted && /^Output:$/ { getline; inside = 1; next }
            inside && /^<end of output>/ { inside = wanted = 0 }
            inside { print }' "$testing/LastTest.log" | tail -n 40
    done < <(cat "$testing/LastTestsFailed.log" 2>/dev/null)
done
exit 1
