#!/usr/bin/env bash
# The index kit's soak on two NFS-like machines, full length (not part of
# make test, which runs 2 runs of 1,000 commands): RUNS (20) runs of COMMANDS
# (5,000) commands per workstation, one workstation on each of two nfsfs
# mounts, both on one mount, both on the local folder, each with and without
# KW_SYNC=1; prints the figures of each. Needs FUSE (root, /dev/fuse).
#
#   bench/nfs_soak.sh [BUILD_DIR] [RUNS] [COMMANDS]
set -u
BUILD=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
KW_NFS_RUNS=${2:-20} KW_NFS_COMMANDS=${3:-5000} \
    bash "$here/tests/e2e/nfs_index_soak.sh" "$BUILD/bin" "$here"
