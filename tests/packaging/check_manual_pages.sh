#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The rendered manual pages format without a word from groff (as lintian runs it) and
# give man-db a whatis entry, in every language.
#   check_manual_pages.sh PAGE.1.gz...
set -u
failures=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    if [[ -n $warnings ]]; then
        echo "FAILED $page: $warnings"
        failures=$((failures + 1))
    fi
    if ! lexgrog "$page" >/dev/null; then
        echo "FAILED $page: no whatis entry (NAME section)"
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] && echo passed
