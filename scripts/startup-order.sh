#!/usr/bin/env bash
# Writes cmake/startup-order/<program>.txt: the functions of each program that its usual starts
# run, as lld's symbol ordering lists them (see "Startup layout" in CMakeLists.txt). Runs each start
# under callgrind in a Release build on the five-year home (the benches' dataset) and keeps every
# function of the executable itself that ran:
#   kickvane  start, stop, pause, resume, and its usage line
#   tickwell  intent stop and pause, and the timeline
#   zentrel   start and quit, History's year view, and the window's first frame (with Xvfb)
# Run it again after large changes to what a start runs; a stale list costs speed, never behaviour.
#
# Usage: scripts/startup-order.sh      Environment: BUILD_DIR (default build/release),
#        ZENTREL_BENCH_DIR (folder of gen_dataset.py, as for the benches).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build/release}"
"$repo/scripts/setup.sh"
"$repo/scripts/setup.sh" valgrind lld xvfb sqlite3

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target zentrel kickvane tickwell zentrel_load_dataset
zentrel="$build/app/zentrel"
kickvane="$build/extensions/kickvane"
tickwell="$build/extensions/tickwell"

source "$repo/bench/five-year-home.sh"
bench_workspace zentrel-startup-order
five_year_home "$zentrel" "$build/bench/zentrel_load_dataset" "$work"

n=0
profile() {  # profile PROGRAM ARGS... <input: one callgrind run, its input from standard input
  n=$((n + 1))
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/$(basename "$1").$n.cg" \
    "$@" >/dev/null 2>&1 || true
}

"$kickvane" stop >/dev/null 2>&1 || true
for words in "start Work" "pause" "resume Work" "stop" "stop" "start Nothing-of-that-name" ""; do
  # shellcheck disable=SC2086
  profile "$kickvane" $words </dev/null
done
profile "$tickwell" timeline medium </dev/null
"$kickvane" start Work >/dev/null
id="$(sqlite3 "$(find "$ZENTREL_HOME" -name database.sqlite | head -n1)" \
  "SELECT guid FROM logs WHERE state = 1 LIMIT 1")"
profile "$tickwell" intent pause "$id" </dev/null
profile "$tickwell" intent stop "$id" </dev/null

echo quit | profile "$zentrel"
{
  echo "tab History"
  echo "tap Choose period"
  echo "tap Year"
  echo "tap Previous period"
  echo quit
} | profile "$zentrel"
own_display
(sleep 60; echo quit) | profile "$zentrel" --window

python3 - "$work" "$repo/cmake/startup-order" <<'PY'
import glob, os, re, sys
work, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
for program in ("kickvane", "tickwell", "zentrel"):
    names = set()
    for path in glob.glob(os.path.join(work, program + ".*.cg")):
        objects, functions, current = {}, {}, None
        for line in open(path, errors="replace"):
            m = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not m:
                continue
            call, kind, number, name = m.groups()
            table = objects if kind == "ob" else functions
            if name:
                table[number] = name
            if kind == "ob" and not call:
                current = objects.get(number)
            elif kind == "fn" and not call and current and os.path.basename(current) == program:
                name = functions.get(number, "").split("'")[0]
                if name and not name.startswith(("0x", "(")):
                    names.add(name)
    with open(os.path.join(out, program + ".txt"), "w") as f:
        f.write("\n".join(sorted(names)) + "\n")
    print(f"{program}: {len(names)} functions")
PY
