#!/usr/bin/env bash
# The desktop window on the five-year dataset, on a virtual display of its own (Xvfb):
#   start to first frame   `zentrel --window` from exec to its first frame on screen, against its
#                          floor: bench/window_floor.c, built here, which opens an SDL window,
#                          draws one line of text with Pango and Cairo and exits; target at or
#                          below the floor (1.0x)
#   click to frame         from a click to the redrawn frame on screen, at scale 2: the tab bar
#                          (the History list and the Activities list in turn), and the year pie of
#                          the dataset's last full year (the previous and the next year in turn);
#                          target median under 16 ms each
# The window reports its frames' times itself (ZENTREL_WINDOW_TIMINGS); clicks come from xdotool.
#
# Usage: bench/window-bench.sh [RUNS]     (default 10 starts, 10 x RUNS clicks)
# Environment: ZENTREL_BENCH_DIR  folder of gen_dataset.py (default: the shared bench folder
#              beside the repository); BUILD_DIR (default build/release).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
build="${BUILD_DIR:-$repo/build/release}"

"$repo/scripts/setup.sh"
"$repo/scripts/setup.sh" xvfb xdotool

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target zentrel zentrel_load_dataset
zentrel="$build/app/zentrel"
loader="$build/bench/zentrel_load_dataset"
floor="$build/bench/window_floor"
"${CC:-cc}" -O2 "$repo/bench/window_floor.c" $(pkg-config --cflags --libs sdl2 pangocairo) -o "$floor"

source "$repo/bench/five-year-home.sh"
bench_workspace zentrel-window-bench
five_year_home "$zentrel" "$loader" "$work"
own_display

python3 - "$zentrel" "$runs" "$work" "$floor" <<'EOF'
import os, re, statistics, subprocess, sys, time

zentrel, runs, work, floor = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def first_frame(command, env):
    """Seconds from exec to the first frame the program reports, and the running process."""
    started = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    while True:
        line = proc.stderr.readline()
        if not line:
            raise SystemExit(f"{command[0]} ended before its first frame")
        if line.startswith("window: first frame at "):
            return float(line.split()[-1]) - started, proc

class Window:
    def __init__(self, scale):
        env = dict(os.environ, ZENTREL_WINDOW_TIMINGS="1", ZENTREL_WINDOW_SCALE=str(scale))
        self.first, self.proc = first_frame([zentrel, "--window"], env)
        self.scale = scale

    def command(self, line):
        """Runs a shell command in the window; the last line of its answer."""
        self.proc.stdin.write(line + "\nwhere Zentrel-bench-mark\n")
        self.proc.stdin.flush()
        answer = []
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise SystemExit("the window ended")
            if "Zentrel-bench-mark" in out and out.startswith("?"):
                return answer[-1] if answer else ""
            if "Zentrel-bench-mark" not in out:
                answer.append(out.rstrip("\n"))

    def spot(self, target):
        """The middle of a target on the screen, in the window's pixels."""
        numbers = re.findall(r"-?[\d.]+", self.command("where " + target))
        x, y, w, h = (float(n) for n in numbers[-4:])
        return int((x + w / 2) * self.scale), int((y + h / 2) * self.scale)

    def frame_after_press(self):
        while True:
            line = self.proc.stderr.readline()
            if not line:
                raise SystemExit("the window ended")
            if line.startswith("window: frame ") and line.rstrip().endswith("after the press"):
                return float(line.split()[2])

    def quit(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.flush()
        self.proc.wait(timeout=60)

# --- Start to first frame, against the floor ---
floors, firsts = [], []
for _ in range(2):
    first_frame([floor], dict(os.environ))[1].wait()
for _ in range(runs):
    seconds, proc = first_frame([floor], dict(os.environ))
    proc.wait()
    floors.append(seconds)
    w = Window(1)
    firsts.append(w.first)
    w.quit()
floor_first, first = statistics.median(floors), statistics.median(firsts)

# --- Click to frame, scale 2 ---
w = Window(2)
wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(w.proc.pid), "--name", "."],
                     capture_output=True, text=True).stdout.split()[0]

def clicks(spots):
    latencies = []
    for i in range(10 * runs):
        x, y = spots[i % len(spots)]
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"],
                       check=True)
        latencies.append(w.frame_after_press())
    return latencies

# The lists: the History and Activities tabs in turn, in the tab bar's middle row (the History tab
# is the second of five, Activities the first).
width, height = 750, 1334
lists = clicks([(int(width * 0.3), height - 49), (int(width * 0.1), height - 49)])
# The year pie of the last full year: its previous and next years in turn.
for line in ["tab History", "tap Pie chart", "tap Choose period", "tap Year"] + \
        ["tap Previous period"] * (time.gmtime().tm_year - 2025):
    w.command(line)
pie = clicks([w.spot("Previous period"), w.spot("Next period")])
w.quit()

print(f"{'figure':34} {'median':>10}   {'against':30} {'median':>9}   {'ratio':>6}  target")
ratio = first / floor_first
print(f"{'start to first frame (scale 1)':34} {first*1000:8.1f}ms   "
      f"{'window floor (SDL+Pango+Cairo)':30} {floor_first*1000:7.1f}ms   {ratio:5.2f}x  "
      f"<= 1.0x {'ok' if ratio <= 1.0 else 'OVER'}")
for name, latencies in (("click to frame: lists", lists), ("click to frame: year pie", pie)):
    median = statistics.median(latencies)
    spread = "(p90 %.1f ms, max %.1f ms)" % (sorted(latencies)[int(len(latencies) * 0.9)],
                                             max(latencies))
    print(f"{name + ' (scale 2)':34} {median:8.1f}ms   {spread:30} {'':9}   {'':6}  < 16 ms "
          f"{'ok' if median < 16 else 'OVER'}")
EOF
