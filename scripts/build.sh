#!/bin/bash
# Builds the plug-ins for Linux i386 and as Windows DLLs, and renders every plug-in into
# build/gallery/index.html.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset linux-i386
cmake --build --preset linux-i386
cmake --preset win32
cmake --build --preset win32
build/linux-i386/bin/kuvhost gallery -o build/gallery
echo "build: Windows plug-ins in build/win32/plugins, gallery in build/gallery/index.html"
