#!/usr/bin/env bash
# The desktop window on the five-year dataset, on a virtual display of its own (Xvfb):
#   start to first frame   `zentrel --window` from exec to its first frame on screen, against
#                          `zentrel` start+quit (the text shell) on the same home; target 1.5x
#   click to frame         from a click (a tab of the tab bar, alternating) to the redrawn frame on
#                          screen, at scale 2; target median under 16 ms
# The window reports its frames' times itself (ZENTREL_WINDOW_TIMINGS); clicks come from xdotool.
#
# Usage: bench/window-bench.sh [RUNS]     (default 10 starts, 10 x RUNS clicks)
# Environment: ZENTREL_BENCH_DIR  folder of gen_dataset.py (default: the shared bench folder
#              beside the repository); BUILD_DIR (default build/release).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
build="${BUILD_DIR:-$repo/build/release}"

"$repo/scripts/setup.sh" xvfb xdotool

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target zentrel zentrel_load_dataset
zentrel="$build/app/zentrel"
loader="$build/bench/zentrel_load_dataset"

work="$(mktemp -d "${TMPDIR:-/tmp}/zentrel-window-bench-XXXXXX")"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$repo/bench/five-year-home.sh"
five_year_home "$zentrel" "$loader" "$work"

# A display of our own.
exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1400x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r number <&3
export DISPLAY=":$number"

python3 - "$zentrel" "$runs" "$work" <<'EOF'
import os, statistics, subprocess, sys, time

zentrel, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def shell_start_quit():
    t = time.monotonic()
    subprocess.run([zentrel], input=b"quit\n", stdout=subprocess.DEVNULL, check=True)
    return time.monotonic() - t

class Window:
    def __init__(self, scale):
        env = dict(os.environ, ZENTREL_WINDOW_TIMINGS="1", ZENTREL_WINDOW_SCALE=str(scale))
        self.started = time.monotonic()
        self.proc = subprocess.Popen([zentrel, "--window"], env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.first = None
        while self.first is None:
            line = self.proc.stderr.readline()
            if not line:
                raise SystemExit("the window ended before its first frame")
            if line.startswith("window: first frame at "):
                self.first = float(line.split()[-1]) - self.started

    def frame_after_press(self):
        while True:
            line = self.proc.stderr.readline()
            if not line:
                raise SystemExit("the window ended")
            if line.startswith("window: frame "):
                return float(line.split()[2])

    def quit(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.flush()
        self.proc.wait(timeout=60)

# --- Start to first frame ---
for _ in range(2):
    shell_start_quit()
shell = statistics.median(shell_start_quit() for _ in range(runs))
firsts = []
for _ in range(runs):
    w = Window(1)
    firsts.append(w.first)
    w.quit()
first = statistics.median(firsts)

# --- Click to frame, scale 2: the History and Activities tabs in turn ---
w = Window(2)
wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(w.proc.pid), "--name", "."],
                     capture_output=True, text=True).stdout.split()[0]
# The tab bar's middle row, in pixels at scale 2: History (second of five) and Activities (first).
width, height = 750, 1334
spots = [(int(width * 0.3), height - 49), (int(width * 0.1), height - 49)]
latencies = []
for i in range(10 * runs):
    x, y = spots[i % 2]
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"], check=True)
    latencies.append(w.frame_after_press())
w.quit()
click = statistics.median(latencies)

print(f"{'figure':34} {'median':>10}   {'against':28} {'median':>9}   {'ratio':>6}  target")
ratio = first / shell
print(f"{'start to first frame (scale 1)':34} {first*1000:8.1f}ms   {'zentrel start+quit':28} "
      f"{shell*1000:7.1f}ms   {ratio:5.2f}x  <= 1.5x {'ok' if ratio <= 1.5 else 'OVER'}")
print(f"{'click to frame (scale 2)':34} {click:8.1f}ms   {'(p90 %.1f ms, max %.1f ms)' % (sorted(latencies)[int(len(latencies)*0.9)], max(latencies)):28} "
      f"{'':9}   {'':6}  < 16 ms {'ok' if click < 16 else 'OVER'}")
EOF
