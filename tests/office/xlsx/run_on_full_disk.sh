#!/bin/sh
# Runs one test of the given binary with VERDAXO_TINY_FOLDER on a tiny tmpfs of a
# private mount namespace: a disk that really fills up. Exits 77 (skipped) where no
# such file system can be had (not root, or no mount namespaces).
set -u
binary=$1
filter=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: mounting a tmpfs needs root"
    exit 77
fi
if ! unshare -m --propagation private true 2>/dev/null; then
    echo "skipped: no private mount namespace here"
    exit 77
fi
exec unshare -m --propagation private sh -c '
    folder=$(mktemp -d) || exit 77
    if ! mount -t tmpfs -o size=32k tmpfs "$folder"; then
        rmdir "$folder"
        echo "skipped: tmpfs cannot be mounted"
        exit 77
    fi
    VERDAXO_TINY_FOLDER="$folder" "$1" --gtest_filter="$2"
    status=$?
    umount "$folder"
    rmdir "$folder"
    exit $status' sh "$binary" "$filter"
