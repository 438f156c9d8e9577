#!/usr/bin/env bash
# The long paths on the five-year dataset (36,520 activities and intervals), each beside its peer:
#   first sync, download on a new device   vs  the first device's upload of the same account
#                                               (target: at most 2x)
#   a type's whole history, opened          vs  a start and quit (process time; target 0.2 s
#   and reopened after a save                   above it)
#   bulk delete of five years               vs  a sqlite3 DELETE of the same rows (target: under 3 s)
#   start in "By time tracked" order        vs  a start in manual order (target: within 0.05 s)
#   goal details of an all-types monthly    vs  the goals list (target: under 0.1 s)
#   goal
# Wall times are the median of RUNS whole runs of the shipped program, each on a fresh copy of the
# home where the run changes it; process time is user + system CPU. The year pie's click to frame
# is measured by bench/window-bench.sh.
#
# Usage: bench/scale-bench.sh [RUNS]     (default 3)
# Environment: ZENTREL_BENCH_DIR  folder of gen_dataset.py (default: the shared bench folder
#              beside the repository); BUILD_DIR (default build/release).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
build="${BUILD_DIR:-$repo/build/release}"

"$repo/scripts/setup.sh"
"$repo/scripts/setup.sh" sqlite3

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target zentrel zentrel_load_dataset
zentrel="$build/app/zentrel"
loader="$build/bench/zentrel_load_dataset"

source "$repo/bench/five-year-home.sh"
bench_workspace zentrel-scale-bench
five_year_home "$zentrel" "$loader" "$work"
base="$ZENTREL_HOME"

python3 - "$zentrel" "$runs" "$work" "$base" "$repo" <<'EOF'
import os, resource, shutil, sqlite3, statistics, subprocess, sys, time

zentrel, runs, work, base, repo = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]

def home_copy(name):
    target = os.path.join(work, name)
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(base, target, symlinks=True)
    return target

last_output = ""

def run(home, script, env=None):
    """Wall seconds and process (user + system) seconds of one zentrel run fed `script`."""
    global last_output
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.monotonic()
    last_output = subprocess.run([zentrel], input=script, text=True, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, check=True,
                                 env=dict(os.environ, ZENTREL_HOME=home, **(env or {}))).stdout
    wall = time.monotonic() - started
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu

def median_of(make):
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu = make()
        walls.append(wall)
        cpus.append(cpu)
    return statistics.median(walls), statistics.median(cpus)

def database(home):
    for root, _, files in os.walk(home):
        if "database.sqlite" in files and "group." in root:
            return os.path.join(root, "database.sqlite")
    for root, _, files in os.walk(home):
        if "database.sqlite" in files:
            return os.path.join(root, "database.sqlite")
    raise SystemExit("no database in " + home)

rows = []
def row(name, ours, peer_name, peer, target, ok):
    rows.append((name, ours, peer_name, peer, target, "ok" if ok else "OVER"))

# --- First sync: the upload of the first device, the download of a new one ---
server = subprocess.Popen([os.path.join(repo, "scripts/sync-server.sh"), "--data",
                           os.path.join(work, "server")], stdout=subprocess.PIPE, text=True)
try:
    address = server.stdout.readline().strip()
    env = {"ZENTREL_SYNC_SERVER": address}
    uploads, downloads = [], []
    for n in range(runs):
        email = f"bench{n}@example.com"
        first = home_copy("first")
        # "alert Close" waits for the sync under its progress overlay to end, then closes the
        # alert that tells how it went.
        upload = (f"tap Continue\ntab 5\ntap Synchronization\ntap Sign up\ntype #4 {email}\n"
                  "type #6 secret1\ntype #8 secret1\ntoggle #11\ntap Go\nalert Close\nquit\n")
        uploads.append(run(first, upload, env)[0])
        if "Synced successfully" not in last_output:
            raise SystemExit("the first device's upload did not end well:\n" + last_output[-2000:])
        fresh = os.path.join(work, "new-device")
        shutil.rmtree(fresh, ignore_errors=True)
        download = (f"tap Continue\ntab 5\ntap Synchronization\ntap Sign in\ntype #3 {email}\n"
                    "type #5 secret1\ntap #6\nalert Close\nquit\n")
        downloads.append(run(fresh, download, env)[0])
        stored = sqlite3.connect(database(fresh)).execute(
            "SELECT COUNT(*) FROM time_intervals").fetchone()[0]
        if stored < 36000:
            raise SystemExit(f"the new device stored {stored} of the account's intervals:\n" +
                             last_output[-2000:])
    up, down = statistics.median(uploads), statistics.median(downloads)
    row("first sync, download (new device)", f"{down:7.2f} s", "upload (first device)",
        f"{up:7.2f} s", "<= 2x", down <= 2 * up)
finally:
    server.terminate()
    server.wait()

# --- A type's whole history (the type with most intervals, fourth in the Types list) ---
plain = median_of(lambda: run(base, "quit\n"))
types = "tab Types\ntap Continue\ntap Continue\n"  # the Types tab's tips, on each start
opened = median_of(lambda: run(base, types + "scroll to 14\ntap #4\ntap History\nquit\n"))
saved = median_of(lambda: run(home_copy("history"),
                              types + "scroll to 14\ntap #4\ntap History\ntap #3\n"
                              "tap Comment\ntype x\ntap Save\ntap Save\nquit\n"))
row("type history opened (process)", f"{opened[1]:7.2f} s", "start and quit (process)",
    f"{plain[1]:7.2f} s", "<= +0.2 s", opened[1] - plain[1] <= 0.2)
row("... reopened after a save (process)", f"{saved[1]:7.2f} s", "start and quit (process)",
    f"{plain[1]:7.2f} s", "<= +0.4 s", saved[1] - plain[1] <= 0.4)

# --- Bulk delete of five years against sqlite3 deleting the same rows ---
def timed_bulk():
    home = home_copy("bulk")
    db = database(home)
    script = ("tab More\ntap Bulk\ntap Date range\ntap From\npick 2021-01-01\ntap Save\ntap #4\n")
    proc = subprocess.Popen([zentrel], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True,
                            env=dict(os.environ, ZENTREL_HOME=home))
    proc.stdin.write(script + "where Zentrel-bench-mark\n")
    proc.stdin.flush()
    while "Zentrel-bench-mark" not in proc.stdout.readline():
        pass
    started = time.monotonic()
    proc.stdin.write("alert Delete\n")
    proc.stdin.flush()
    check = sqlite3.connect(db, timeout=60)
    while True:
        time.sleep(0.02)
        try:
            left = check.execute(
                "SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0").fetchone()[0]
        except sqlite3.OperationalError:
            continue
        if left == 0:
            break
        if time.monotonic() - started > 600:
            raise SystemExit("the bulk delete did not end in 10 minutes")
    seconds = time.monotonic() - started
    proc.stdin.write("quit\n")
    proc.stdin.close()
    proc.wait()
    return seconds

def sqlite_delete():
    db = database(home_copy("sqlite"))
    started = time.monotonic()
    # Every row of the dataset lies in the period deleted above.
    subprocess.run(["sqlite3", db, "BEGIN; DELETE FROM time_intervals; DELETE FROM logs; COMMIT;"],
                   check=True)
    return time.monotonic() - started

ours = statistics.median(timed_bulk() for _ in range(runs))
peer = statistics.median(sqlite_delete() for _ in range(runs))
row("bulk delete of five years", f"{ours:7.2f} s", "sqlite3 DELETE of the same rows",
    f"{peer:7.2f} s", "< 3 s", ours < 3)

# --- Start in "By time tracked" order against a start in manual order ---
sorted_home = home_copy("sorted")
run(sorted_home, types + "tap #1\ntap By time tracked\nquit\n")
sorted_start = median_of(lambda: run(sorted_home, "quit\n"))
row("start, By time tracked", f"{sorted_start[0]:7.2f} s", "start, manual order",
    f"{plain[0]:7.2f} s", "<= +0.05 s", sorted_start[0] - plain[0] <= 0.05)

# --- Goal details of an all-types monthly goal against the goals list ---
goal_home = home_copy("goal")
run(goal_home, "tab Goals\ntap #1\ntap Activity type\ntap Select/deselect all\ntap Save\n"
               "tap Goal duration\ntap #3\ntap per month\ntap Back\ntap Save\ntype #5 All\n"
               "tap Save\nquit\n")
goals_list = median_of(lambda: run(goal_home, "tab Goals\nquit\n"))
details = median_of(lambda: run(goal_home, "tab Goals\ntap #2\nquit\n"))
row("goal details, all types monthly", f"{details[0]:7.2f} s", "goals list",
    f"{goals_list[0]:7.2f} s", "<= +0.1 s", details[0] - goals_list[0] <= 0.1)

print(f"{'figure':38} {'ours':>9}   {'peer':30} {'peer':>9}   target")
for name, a, peer_name, b, target, mark in rows:
    print(f"{name:38} {a:>9}   {peer_name:30} {b:>9}   {target} {mark}")
EOF
