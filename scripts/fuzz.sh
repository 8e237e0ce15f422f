#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time, seeded
# from fuzz/corpus/, the example class folder and the test fixtures. New inputs go to a
# working corpus in a temporary folder; an input that fails is kept under
# <build dir>/fuzz-findings/. Exits non-zero on any finding.
#
#   scripts/fuzz.sh [--seconds N] [--build-dir DIR]
#
# --seconds: time per target (default 30); --build-dir: default build/fuzz (the preset's).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
build_dir=build/fuzz
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --build-dir) build_dir=$2; shift 2 ;;
        *) echo "usage: $0 [--seconds N] [--build-dir DIR]" >&2; exit 2 ;;
    esac
done

# The fuzz preset's settings, in the folder asked for.
cmake --preset fuzz -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target fuzz_result_reader fuzz_text_to_integer fuzz_cell_input

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build_dir/fuzz-findings"
mkdir -p "$findings"

# Seed folders that exist and hold something; libFuzzer reads them recursively.
seeds() {
    for dir in "$@"; do
        if [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
            echo "$dir"
        fi
    done
}

failed=()
run_fuzzer() {
    local name=$1 dict=$2 max_len=$3
    shift 3
    local corpus="$work/$name"
    mkdir -p "$corpus"
    local seed_dirs
    mapfile -t seed_dirs < <(seeds "$@")
    echo "== $name: ${seconds}s"
    if "$build_dir/fuzz/$name" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$dict" -artifact_prefix="$findings/$name-" -print_final_stats=1 \
        "$corpus" "${seed_dirs[@]}" 2>"$work/$name.log"; then
        grep -E '^#[0-9]+.*DONE|^stat::(number_of_executed_units|average_exec_per_sec)' \
            "$work/$name.log" || true
        echo "new inputs: $(find "$corpus" -type f | wc -l)"
    else
        tail -n 60 "$work/$name.log" >&2
        failed+=("$name")
    fi
}

# Longer than the encoding's look-ahead (64 KiB), which seeds of that length go past.
run_fuzzer fuzz_result_reader fuzz/result_reader.dict 81920 \
    fuzz/corpus/result_reader examples tests/fixtures tests/hostile/fixtures
run_fuzzer fuzz_text_to_integer fuzz/text_to_integer.dict 64 \
    fuzz/corpus/text_to_integer
run_fuzzer fuzz_cell_input fuzz/cell_input.dict 4096 \
    fuzz/corpus/cell_input tests/hostile/fixtures/cell_input

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (inputs under $findings)" >&2
    exit 1
fi
echo "fuzzing: no findings"
