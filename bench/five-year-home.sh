# Sourced by the process benchmarks: five_year_home ZENTREL LOADER WORK generates the five-year
# dataset in WORK/data, loads it into a fresh home WORK/home (exported as ZENTREL_HOME) and sees
# the one-time what's-new sheet, so measured runs start where a returning user does.
# ZENTREL_BENCH_DIR names the folder of gen_dataset.py (default: the shared bench folder beside
# the repository).
five_year_home() {
  local zentrel="$1" loader="$2" work="$3" gen="" dir
  local repo
  repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  for dir in "${ZENTREL_BENCH_DIR:-}" "$repo/../shared/bench" "$repo/../../shared/bench"; do
    if [ -n "$dir" ] && [ -f "$dir/gen_dataset.py" ]; then gen="$dir/gen_dataset.py"; break; fi
  done
  [ -n "$gen" ] || { echo "gen_dataset.py not found; set ZENTREL_BENCH_DIR" >&2; return 1; }
  python3 "$gen" "$work/data" >/dev/null
  export ZENTREL_HOME="$work/home"
  "$loader" "$work/data/intervals.jsonl" "$ZENTREL_HOME"
  export ZENTREL_LOCALE=en_US
  printf 'tap Continue\nquit\n' | "$zentrel" >/dev/null
}

# bench_workspace PREFIX: a fresh folder in $work, removed on exit together with the display that
# own_display started.
bench_workspace() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")"
  xvfb_pid=""
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
}

# own_display: a virtual display of our own (Xvfb), exported as DISPLAY. It stays up between the
# programs measured, as a desktop's display does: by default the server resets itself each time its
# last client leaves (its keyboard map compiled anew, its screen memory freed), and the next
# program measured would wait up to a tenth of a second for that before its connection is answered.
own_display() {
  local number
  exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1400x24 -nolisten tcp -noreset 2>/dev/null &
            echo "pid $!")
  read -r _ xvfb_pid <&3
  read -r number <&3
  export DISPLAY=":$number"
}
