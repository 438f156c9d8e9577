#!/usr/bin/env bash
# Whole processes on the five-year dataset, side by side with peers fed the same intervals:
#   kickvane start + stop                vs  timew start + stop
#   kickvane start + stop                vs  two runs of the storage floor (bench/storage_floor.c:
#                                            the same file, busy timeout, journal and sync settings,
#                                            one locked read of the running activities, one UPDATE)
#   zentrel: History year view and quit  vs  timew summary of that year
#   zentrel start and quit               vs  sqlite3 <db> 'select count(*) from logs'
# Builds Release in build/release, generates the dataset, loads it into a fresh home, and prints
# the median of each command (hyperfine) with the ratio to its peer.
#
# Usage: bench/process-bench.sh [RUNS]     (default 20 runs a command)
# Environment: ZENTREL_BENCH_DIR  folder of gen_dataset.py (default: the shared bench folder
#              beside the repository); BUILD_DIR (default build/release).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-20}"
build="${BUILD_DIR:-$repo/build/release}"

# --- Tools ---
"$repo/scripts/setup.sh" hyperfine timewarrior sqlite3

# --- Release build ---
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target zentrel kickvane zentrel_load_dataset
zentrel="$(find "$build" -type f -name zentrel -perm -u+x | head -n1)"
kickvane="$(find "$build" -type f -name kickvane -perm -u+x | head -n1)"
loader="$build/bench/zentrel_load_dataset"
floor="$build/bench/storage_floor"
"${CC:-cc}" -O2 "$repo/bench/storage_floor.c" -lsqlite3 -o "$floor"

# --- Dataset, homes ---
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrel-process-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
source "$repo/bench/five-year-home.sh"
five_year_home "$zentrel" "$loader" "$work"
db="$(find "$ZENTREL_HOME" -name database.sqlite | head -n1)"
export TIMEWARRIORDB="$work/data/timewdb"

# The History screen on the year view of the dataset's last year (2025), then quit.
{
  echo "tab History"
  echo "tap Choose period"
  echo "tap Year"
  for ((y = $(date -u +%Y); y > 2025; --y)); do echo "tap Previous period"; done
  echo quit
} >"$work/year-view.txt"
echo quit >"$work/quit.txt"

# --- Measure ---
# timew refuses a stop in the second of its start ("the end of a date range must be after the
# start"); the next start then closes the open interval, so each cycle still reads and writes.
hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$work/runs.json" \
  -n "kickvane start+stop" "'$kickvane' start Work >/dev/null && '$kickvane' stop >/dev/null" \
  -n "timew start+stop" "timew start work :quiet >/dev/null; timew stop :quiet >/dev/null; true" \
  -n "storage floor x2" "'$floor' '$db' && '$floor' '$db'" \
  -n "zentrel History year view" "'$zentrel' <'$work/year-view.txt' >/dev/null" \
  -n "timew summary 2025" "timew summary 2025-01-01 - 2026-01-01 >/dev/null" \
  -n "zentrel start+quit" "'$zentrel' <'$work/quit.txt' >/dev/null" \
  -n "sqlite3 count" "sqlite3 '$db' 'select count(*) from logs' >/dev/null" >&2

python3 - "$work/runs.json" <<'EOF'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
pairs = [("kickvane start+stop", "timew start+stop", 0.5),
         ("kickvane start+stop", "storage floor x2", 1.2),
         ("zentrel History year view", "timew summary 2025", 0.5),
         ("zentrel start+quit", "sqlite3 count", 5.0)]
print(f"{'command':28} {'median':>9}   {'peer':28} {'median':>9}   {'ratio':>6}  target")
for ours, peer, target in pairs:
    a, b = runs[ours]["median"], runs[peer]["median"]
    ratio = a / b
    mark = "ok" if ratio <= target else "OVER"
    print(f"{ours:28} {a*1000:7.1f}ms   {peer:28} {b*1000:7.1f}ms   {ratio:5.2f}x  <= {target}x {mark}")
EOF
