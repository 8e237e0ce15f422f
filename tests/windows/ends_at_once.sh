#!/usr/bin/env bash
# Passes when a crashing program ends by itself, with an error status, within a bound:
#   ends_at_once.sh SECONDS RUNNER PROGRAM [ARGUMENT...]
# A crash dialog or a debugger waiting for an answer keeps it running past the bound.
set -uo pipefail
bound=$1
shift
started=$(date +%s)
timeout -k 5 "$bound" "$@"
status=$?
took=$(($(date +%s) - started))
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "FAIL: still running after $bound s: something waits for an answer" >&2
    exit 1
fi
if [ "$status" -eq 0 ]; then
    echo "FAIL: the crashing program ended with status 0" >&2
    exit 1
fi
echo "ended with status $status after $took s"
