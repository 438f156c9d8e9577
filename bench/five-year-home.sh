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
