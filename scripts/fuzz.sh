#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a given time, a few at a
# time, and prints a table of runs and findings per target.
#
#   scripts/fuzz.sh BUILD_DIR SECONDS PARALLEL [TARGETS]
#
# TARGETS, when given, is an extended regular expression: only the targets
# whose names it matches, with or without their "fuzz_", are run
# (fuzz_lpreport or lpreport, 'dos_.*').
#
# Each target keeps what it finds in BUILD_DIR/fuzz-corpus/<target> (so a
# later run starts from there) and is fed its seed folder too; a crash, a
# leak or a broken check is kept as BUILD_DIR/fuzz-findings/<target>/crash-*
# (or leak-*, timeout-*, oom-*), replacing those of the run before, and its
# log in BUILD_DIR/fuzz-logs. The exit status is 1 when any target found
# something.
set -uo pipefail

build=${1:?build folder}
seconds=${2:?seconds per target}
parallel=${3:-2}
only=${4:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

mapfile -t targets < <(find "$build/tests" -type f -name 'fuzz_*' -perm -u+x | sort |
  { if [ -n "$only" ]; then grep -E "/(fuzz_)?(${only})\$"; else cat; fi; })
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz targets in $build/tests" >&2
  exit 1
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/sanitize.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local target=$1 name folder seeds corpus findings log
  name=$(basename "$target")
  # The target's seeds stand beside its source: tests/<folder>/fuzz/seeds/<reader>.
  folder=${target#"$build"/}
  folder=$(dirname "$folder")
  seeds=$source_dir/$folder/fuzz/seeds/${name#fuzz_}
  corpus=$build/fuzz-corpus/$name
  findings=$build/fuzz-findings/$name
  log=$build/fuzz-logs/$name.log
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local inputs=("$corpus")
  [ -d "$seeds" ] && inputs+=("$seeds")
  (cd "$findings" && "$target" "${inputs[@]}" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1)
  echo "$name: done (exit $?)"
}
export -f run_one
export build seconds source_dir

echo "Fuzzing ${#targets[@]} targets, ${seconds} s each, ${parallel} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {}

found=0
printf '\n%-28s %12s %10s %9s\n' target runs corpus findings
for target in "${targets[@]}"; do
  name=$(basename "$target")
  log=$build/fuzz-logs/$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  # A target stopped by a finding prints no final figures: its last status line.
  [ -z "$runs" ] && runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  files=$(find "$build/fuzz-corpus/$name" -type f | wc -l)
  crashes=$(find "$build/fuzz-findings/$name" -type f | wc -l)
  [ "$crashes" -gt 0 ] && found=1
  printf '%-28s %12s %10s %9s\n' "$name" "${runs:-?}" "$files" "$crashes"
done
if [ "$found" -ne 0 ]; then
  echo "Findings are kept in $build/fuzz-findings; each log in $build/fuzz-logs."
  exit 1
fi
