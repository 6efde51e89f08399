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

status=0
ctest --preset linux-i386 -j "$jobs" || status=1
ctest --preset linux-i386-asan -j "$jobs" || status=1
exit $status
