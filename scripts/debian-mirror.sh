#!/usr/bin/env bash
# Prints the URI of the archive this machine's apt takes bookworm main from, read from
# its one-line (sources.list, *.list) and deb822 (*.sources) entries. Fails when there
# is none.
set -euo pipefail

files=()
[ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
done

found=""
for file in "${files[@]}"; do
    case "$file" in
        *.sources)
            # Stanzas are separated by blank lines; a stanza serves us when it has
            # deb among its types, bookworm among its suites and main among its parts.
            found=$(awk '
                function check() {
                    if (!done && types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ &&
                        components ~ /(^| )main( |$)/ && uris != "") {
                        split(uris, first, " "); print first[1]; done = 1; exit
                    }
                    types = ""; suites = ""; components = ""; uris = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { check(); next }
                { key = tolower($1); $1 = ""; sub(/^ +/, "")
                  if (key == "types:") types = $0
                  else if (key == "uris:") uris = $0
                  else if (key == "suites:") suites = $0
                  else if (key == "components:") components = $0 }
                END { check() }' "$file")
            ;;
        *)
            # deb [options] uri suite component...
            found=$(awk '
                /^[ \t]*deb[ \t]/ {
                    i = 2
                    if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                    uri = $i; suite = $(i + 1)
                    for (j = i + 2; j <= NF; j++)
                        if (suite == "bookworm" && $j == "main") { print uri; exit }
                }' "$file")
            ;;
    esac
    if [ -n "$found" ]; then
        echo "$found"
        exit 0
    fi
done
echo "no apt entry for bookworm main found in /etc/apt" >&2
exit 1
