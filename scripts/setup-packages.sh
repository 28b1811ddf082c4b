#!/usr/bin/env bash
# Installs the Debian packages that building and testing this project need:
# each package is checked, the missing ones are installed with apt-get
# (through sudo when not run as root). When that cannot be done here, it
# prints the one command to run and stops with status 1.
#   scripts/setup-packages.sh          check, install what is missing
#   scripts/setup-packages.sh --list   print the package list and stop
# KW_SKIP_SETUP=1 skips the check (a machine whose packages are kept by hand).
set -euo pipefail

packages=(
    # the build
    build-essential cmake pkg-config git libncurses-dev
    # kwprint: pages drawn with Cairo in the DejaVu font
    libcairo2-dev fonts-dejavu-core
    # the tests: unit tests, terminal tests, bar codes read back, PDF text,
    # peak-memory figures, the Debian package's dependencies, man pages
    libgtest-dev libgmock-dev tmux zbar-tools poppler-utils python3 time dpkg-dev file man-db
    # the test of two accounts on one installation (setpriv, useradd)
    util-linux passwd
    # the trace of a billing-center build's syncs and renames
    strace
    # the tests of workstations on several machines (an NFS-like FUSE file system)
    libfuse3-dev fuse3
    # the sanitizer and fuzz builds (clang with libFuzzer)
    clang libclang-rt-dev
    # kwbackup and kwrestore (libarchive), the backup tests' spoilt archives (zstd)
    libarchive-dev zstd
    # the benchmarks
    libbenchmark-dev libsqlite3-dev
)

if [[ ${1:-} == --list ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
if [[ ${KW_SKIP_SETUP:-} == 1 ]]; then
    exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "This is not a Debian machine (no dpkg-query or apt-get). Install these packages," >&2
    echo "or their equivalents, then run again with KW_SKIP_SETUP=1:" >&2
    echo "    ${packages[*]}" >&2
    exit 1
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

command_text="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
runner=()
if [[ $(id -u) -ne 0 ]]; then
    # sudo when it can run here: without a password, or asking for it on a terminal.
    if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
        runner=(sudo)
    else
        echo "Missing packages: ${missing[*]}" >&2
        echo "Run this as root, then run the command again:" >&2
        echo "    $command_text" >&2
        exit 1
    fi
fi

echo "Installing the missing packages: ${missing[*]}"
if ! "${runner[@]}" apt-get update -q ||
    ! "${runner[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    echo "The packages could not be installed. Run this as root, then run the command again:" >&2
    echo "    $command_text" >&2
    exit 1
fi
