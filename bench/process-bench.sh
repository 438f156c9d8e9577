#!/usr/bin/env bash
# Whole processes on the five-year dataset, side by side with peers fed the same intervals:
#   kickvane start + stop                vs  two runs of the storage floor (bench/storage_floor.c:
#                                            the same file, busy timeout, journal and sync settings,
#                                            one locked read of the running activities, one UPDATE)
#   kickvane start, kickvane stop        vs  a sqlite3 process updating one row of the same file
#   kickvane start + stop                vs  timew start + stop
#   zentrel: History year view and quit  vs  timew summary of that year
#   zentrel start and quit               vs  sqlite3 <db> 'select count(*) from logs'
# Builds Release in build/release, generates the dataset, loads it into a fresh home, and prints
# the median of each command (hyperfine) with its spread (the middle half of the runs), and each
# ratio to its peer with the spread of the ratio (the quotient of the two commands' quartiles).
#
# Usage: bench/process-bench.sh [RUNS]     (default 20 runs a command)
# Environment: ZENTREL_BENCH_DIR  folder of gen_dataset.py (default: the shared bench folder
#              beside the repository); BUILD_DIR (default build/release).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-20}"
build="${BUILD_DIR:-$repo/build/release}"

# --- Tools ---
"$repo/scripts/setup.sh"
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

# One row's update by the sqlite3 shell: the newest activity's modification date (a column no index
# holds) moved on by a second, so that every run changes the row. SQLite writes nothing for an
# update that leaves a row as it was (a comment set to itself): such a peer never reaches the disk.
update="UPDATE logs SET modified_date = coalesce(modified_date, 0) + 1 WHERE rowid = (SELECT max(rowid) FROM logs)"

# --- Measure ---
# timew refuses a stop in the second of its start ("the end of a date range must be after the
# start"); the next start then closes the open interval, so each cycle still reads and writes.
# A single start is timed after a stop (and a single stop after a start), made before each run.
measure() {  # measure NAME hyperfine-arguments...: one group of commands, its runs kept as NAME
  local name="$1"
  shift
  hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$work/$name.json" "$@" >&2
}
measure cycle \
  -n "kickvane start+stop" "'$kickvane' start Work >/dev/null && '$kickvane' stop >/dev/null" \
  -n "storage floor x2" "'$floor' '$db' && '$floor' '$db'"
measure calls \
  --prepare "'$kickvane' stop >/dev/null || true" -n "kickvane start" "'$kickvane' start Work >/dev/null" \
  --prepare "'$kickvane' start Work >/dev/null || true" -n "kickvane stop" "'$kickvane' stop >/dev/null" \
  --prepare "true" -n "sqlite3 update one row" "sqlite3 '$db' '$update'"
measure peers \
  -n "timew start+stop" "timew start work :quiet >/dev/null; timew stop :quiet >/dev/null; true" \
  -n "zentrel History year view" "'$zentrel' <'$work/year-view.txt' >/dev/null" \
  -n "timew summary 2025" "timew summary 2025-01-01 - 2026-01-01 >/dev/null" \
  -n "zentrel start+quit" "'$zentrel' <'$work/quit.txt' >/dev/null" \
  -n "sqlite3 count" "sqlite3 '$db' 'select count(*) from logs' >/dev/null"
"$kickvane" stop >/dev/null || true

python3 - "$work"/{cycle,calls,peers}.json <<'PY'
import json, statistics, sys
runs = {r["command"]: r for f in sys.argv[1:] for r in json.load(open(f))["results"]}

def quartiles(name):
    q = statistics.quantiles(runs[name]["times"], n=4)
    return q[0], runs[name]["median"], q[2]

pairs = [("kickvane start+stop", "storage floor x2", 1.2),
         ("kickvane start", "sqlite3 update one row", 1.3),
         ("kickvane stop", "sqlite3 update one row", 1.3),
         ("kickvane start+stop", "timew start+stop", 0.5),
         ("zentrel History year view", "timew summary 2025", 0.5),
         ("zentrel start+quit", "sqlite3 count", 3.0)]
print(f"{'command':26} {'median (q1-q3)':>22}   {'peer':24} {'median (q1-q3)':>22}   "
      f"{'ratio (spread)':>20}  target")
ms = lambda q: f"{q[1]*1000:6.1f} ({q[0]*1000:5.1f}-{q[2]*1000:5.1f})"
for ours, peer, target in pairs:
    a, b = quartiles(ours), quartiles(peer)
    ratio, low, high = a[1] / b[1], a[0] / b[2], a[2] / b[0]
    mark = "ok" if ratio <= target else "OVER"
    print(f"{ours:26} {ms(a):>20}ms   {peer:24} {ms(b):>20}ms   "
          f"{ratio:5.2f}x ({low:4.2f}-{high:4.2f})  <= {target}x {mark}")
PY
