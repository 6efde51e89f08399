#!/bin/bash
# Installs what the builds and the tests need on Debian 12. Installs only what is missing,
# so a second run changes nothing (and needs neither root nor the network).
set -euo pipefail

packages=(
    g++-multilib              # the Linux i386 build, with the sanitizers' 32-bit runtimes
    g++-mingw-w64-i686        # the Windows build
    binutils-mingw-w64-i686   # objdump for the DLLs' import and export tables
    lld                       # a test plug-in linked with RELA relocations
    cmake
    ninja-build
    libgtest-dev:i386
    libbenchmark-dev:i386     # the speed benchmark, kuvbench
    libcli11-dev              # command lines of kuvhost and kuvbench (header-only)
    libstb-dev                # picture files in kuvhost
    libxxhash-dev             # the recorded render digests (header-only use)
    wine                      # the Windows programs under test
    wine32:i386
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
    echo "setup: everything is installed"
    exit 0
fi

if ((EUID != 0)); then
    echo "setup: run as root to install: ${missing[*]}" >&2
    exit 1
fi
echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
