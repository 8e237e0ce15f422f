#!/usr/bin/env bash
# Where the instructions go: callgrind (instruction counts, steady on a busy machine)
# on verdaxo-cli over a generated folder and on the in-memory reader benchmark.
# Prints the top functions by own cost; the full profiles stay in the build folder
# for callgrind_annotate or kcachegrind.
#
#   bench/profile.sh [--count N] [--top K]     # defaults: 2000 files, top 25
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
count=2000
top=25
while [ $# -gt 0 ]; do
    case "$1" in
        --count) count="$2"; shift ;;
        --top) top="$2"; shift ;;
        *) echo "usage: $0 [--count N] [--top K]" >&2; exit 2 ;;
    esac
    shift
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

# Optimised with debug information, so that the profile names inlined code too.
build="$source_dir/build/bench"
log=$(mktemp)
if ! { cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" --target verdaxo-cli generate_results bench_reader; } >"$log" 2>&1
then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
cli="$build/cli/verdaxo-cli"

out="$build/profile"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/verdaxo-profile.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/generate_results" --count "$count" --seed 20240315 --out "$work/files"

# Own cost of the top functions, then the inclusive cost of our own code.
report() {
    callgrind_annotate --inclusive=no "$1" >"$work/self" 2>/dev/null
    awk '/^Ir/ { table++ } table == 2' "$work/self" | sed -n "1,$((top + 2))p"
    echo "-- inclusive, verdaxo only"
    callgrind_annotate --inclusive=yes "$1" >"$work/inclusive" 2>/dev/null
    awk '/^Ir/ { table++ } table == 2' "$work/inclusive" | grep 'verdaxo::' |
        sed -n "1,${top}p"
}

echo "== verdaxo-cli over $count files"
valgrind --tool=callgrind --callgrind-out-file="$out/cli.callgrind" \
    "$cli" --output "$work/summary.xlsx" --folder "$work/files" >/dev/null 2>"$work/log" ||
    { cat "$work/log" >&2; exit 1; }
grep -E 'Collected' "$work/log" || true
report "$out/cli.callgrind"

echo
echo "== reader on text in memory"
# Counted inside the reader only: making the files in memory is not its cost.
valgrind --tool=callgrind --callgrind-out-file="$out/reader.callgrind" \
    --toggle-collect='verdaxo::readResultFile*' \
    "$build/bench/bench_reader" --benchmark_filter=FromMemory --benchmark_min_time=0.5 \
    >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
grep -E 'Collected' "$work/log" || true
report "$out/reader.callgrind"
echo
echo "profiles: $out/cli.callgrind $out/reader.callgrind"
