#!/usr/bin/env bash
# End-to-end speed and memory of a summary, side by side with its limits.
#
# For each N it generates N result files once into a temporary folder and times, on
# the same files, best of a few warm runs:
#   (a) verdaxo-cli over the folder, end to end;
#   (b) reading every file once (cat to /dev/null): the floor of any program that must;
#   (c) write_cells: a workbook of as many rows of realistic values, reading no file.
# It prints each figure with its ratio to (b), the peak resident memory of (a), and
# whether the targets hold. It fails only when a command fails, never on a time.
#
#   bench/run-benchmarks.sh            # N = 1000, 10000, 32762 on a Release build
#   bench/run-benchmarks.sh --quick    # N = 200 only (CI)
#   options: --cli PATH --tools DIR    # use these binaries instead of building
#            --counts "N1 N2 ..."      # other sizes
#            --repeat R                # repetitions per figure (best is kept)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
counts="1000 10000 32762"
repeat=3
cli=""
tools=""
seed=20240315

while [ $# -gt 0 ]; do
    case "$1" in
        --quick) counts="200"; repeat=2 ;;
        --counts) counts="$2"; shift ;;
        --repeat) repeat="$2"; shift ;;
        --cli) cli="$2"; shift ;;
        --tools) tools="$2"; shift ;;
        *) echo "usage: $0 [--quick] [--counts \"N ...\"] [--repeat R] [--cli PATH --tools DIR]" >&2
           exit 2 ;;
    esac
    shift
done

if [ -z "$cli" ] || [ -z "$tools" ]; then
    build="$source_dir/build/bench-release"
    log=$(mktemp)
    if ! { cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
               -DVERDAXO_BUILD_APP=OFF -DVERDAXO_BUILD_TESTS=OFF &&
           cmake --build "$build" --target verdaxo-cli generate_results write_cells; } >"$log" 2>&1
    then
        cat "$log" >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
    cli="$build/cli/verdaxo-cli"
    tools="$build/bench"
fi
for tool in "$cli" "$tools/generate_results" "$tools/write_cells" /usr/bin/time; do
    if [ ! -x "$tool" ]; then
        echo "missing: $tool" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/verdaxo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# Runs "$@" $repeat times, output discarded; sets best_us to the fastest wall time.
measure() {
    best_us=""
    local i start end us
    for ((i = 0; i < repeat; i++)); do
        start=$(now_ns)
        "$@" >"$work/out" 2>&1 || {
            echo "failed: $*" >&2
            cat "$work/out" >&2
            exit 1
        }
        end=$(now_ns)
        us=$(( (end - start) / 1000 ))
        if [ -z "$best_us" ] || [ "$us" -lt "$best_us" ]; then best_us=$us; fi
    done
}

# Peak resident set of one more run of "$@", in KiB.
peak_kb() {
    /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>&1 || {
        echo "failed: $*" >&2
        cat "$work/out" >&2
        exit 1
    }
    tail -n 1 "$work/rss"
}

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

read_all() { find "$1" -name '*.txt' -print0 | xargs -0 cat >/dev/null; }

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
echo "machine: ${cpu:-unknown CPU}, $(nproc) cores; best of $repeat warm runs"
printf '%8s %8s %12s %12s %12s %8s %8s %11s\n' \
    N MB "(a) cli ms" "(b) cat ms" "(c) cells ms" "(a)/(b)" "(c)/(b)" "(a) RSS MB"
declare -A e2e floor cells rss
for n in $counts; do
    folder="$work/files-$n"
    "$tools/generate_results" --count "$n" --seed "$seed" --out "$folder"
    megabytes=$(find "$folder" -name '*.txt' -printf '%s\n' |
        awk '{ total += $1 } END { printf "%.1f", total / 1e6 }')
    read_all "$folder"  # warm the cache before any figure is taken

    workbook="$work/summary-$n.xlsx"
    run_cli=("$cli" --title "Параллель, весна" --output "$workbook" --folder "$folder")
    measure "${run_cli[@]}"
    e2e[$n]=$best_us
    if [ ! -s "$workbook" ]; then
        echo "verdaxo-cli wrote no workbook for N=$n" >&2
        exit 1
    fi
    rss[$n]=$(peak_kb "${run_cli[@]}")
    measure read_all "$folder"
    floor[$n]=$best_us
    measure "$tools/write_cells" --count "$n" --seed "$seed" --output "$work/cells-$n.xlsx"
    cells[$n]=$best_us

    printf '%8s %8s %12s %12s %12s %8s %8s %11s\n' "$n" "$megabytes" \
        "$(ms "${e2e[$n]}")" "$(ms "${floor[$n]}")" "$(ms "${cells[$n]}")" \
        "$(ratio "${e2e[$n]}" "${floor[$n]}")" "$(ratio "${cells[$n]}" "${floor[$n]}")" \
        "$(mb "${rss[$n]}")"
    rm -rf "$folder" "$workbook" "$work/cells-$n.xlsx"
done

verdict() { if [ "$1" = yes ]; then echo "held"; else echo "MISSED"; fi; }
echo
if [ -z "${e2e[10000]:-}" ] && [ -z "${rss[32762]:-}" ]; then
    echo "targets are judged on the full run (N = 10000 and 32762)"
fi
if [ -n "${e2e[10000]:-}" ]; then
    limit=$(( (floor[10000] + cells[10000]) * 3 / 2 ))
    held=$([ "${e2e[10000]}" -le "$limit" ] && echo yes || echo no)
    echo "target: 10000 files end to end <= 1.5 x ((b) + (c)) = $(ms $limit) ms:" \
        "$(ms "${e2e[10000]}") ms, $(verdict $held)"
fi
if [ -n "${rss[32762]:-}" ]; then
    held=$([ "${rss[32762]}" -lt $((32 * 1024)) ] && echo yes || echo no)
    echo "target: 32762 files peak RSS < 32 MB: $(mb "${rss[32762]}") MB, $(verdict $held)"
    smallest=${counts%% *}
    if [ "$smallest" != 32762 ]; then
        # Flat: what grows with N is bookkeeping (a file's name in the list, its row's
        # numbers for the averages), never a file's text (about 1.6 KB) or its cells.
        per_file=$(( (rss[32762] - rss[$smallest]) * 1024 / (32762 - smallest) ))
        held=$([ "$per_file" -le 200 ] && echo yes || echo no)
        echo "target: peak RSS flat from $smallest to 32762 files (<= 200 B per added file):" \
            "$(mb "${rss[$smallest]}") -> $(mb "${rss[32762]}") MB, $per_file B per file," \
            "$(verdict $held)"
    fi
fi
