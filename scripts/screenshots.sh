#!/usr/bin/env bash
# Regenerates the screenshots in docs/screens/ (or in the folder given as the first argument) from
# scripted runs of the shell on a new home: the what's-new sheet, the Activities tab before
# anything runs and with two running activities, History as a list, as a pie chart and as a
# calendar, the Types tab and a type's chart, the Goals tab and a goal's details, a report, the
# settings, then the same home in the Dark theme and in Japanese. Uses the release build (made when missing) or the binary named
# by ZENTREL_BIN.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${ZENTREL_BIN:-}"
if [ -z "$bin" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" --target zentrel
  bin="$root/build/release/app/zentrel"
fi
out="$(mkdir -p "${1:-$root/docs/screens}" && cd "${1:-$root/docs/screens}" && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# Runs the shell on the home with the script on standard input; a command the shell refuses
# ("? ...") stops the whole run, so a screen that moved cannot leave a wrong picture behind.
run() {
  local transcript
  transcript="$(ZENTREL_HOME="$home" ZENTREL_SCREEN=375x667 "$@" "$bin" 2>&1)"
  if grep -q '^? ' <<<"$transcript"; then
    grep -B1 '^? ' <<<"$transcript" >&2
    echo "screenshots.sh: the shell refused a command (above)" >&2
    return 1
  fi
}

run env <<SCRIPT
screenshot $out/whats-new.png
tap Continue
screenshot $out/activities-start.png
# Activities may run side by side (the action on start: none).
tab 5
tap Settings
tap Activities
tap Action on start
tap None
tap #1
tap #1
tab 1
# A morning: sleep, work and reading, each stopped.
tap Sleep
alert Start
wait 5400
tap btnStop
alert Stop
tap Work
alert Start
wait 3600
tap btnStop
alert Stop
tap Read
alert Start
wait 1800
tap btnStop
alert Stop
# Work and reading running at once.
tap Work
alert Start
wait 900
tap Read
alert Start
wait 1260
screenshot $out/activities.png
tab 2
screenshot $out/history-list.png
tap Chart
screenshot $out/history-pie.png
tap Calendar
screenshot $out/history-calendar.png
tap List
# The Types tab and a type's chart, then a goal for it.
tab 4
# The one-time hint over the Types tab goes with two taps.
tap Continue
tap Continue
screenshot $out/types.png
tap Work
tap #6
screenshot $out/type-chart.png
tap #1
tap #1
tab 3
tap #1
tap Activity type
tap Work
tap Save
tap Save
screenshot $out/goals.png
tap #2
screenshot $out/goal-details.png
back
# A report of the day, and the settings.
tab 5
tap Reports
tap Create report
screenshot $out/report.png
back
back
tap Settings
screenshot $out/settings.png
# The Dark theme.
tap Theme
tap Dark
back
tab 1
screenshot $out/activities-dark.png
tab 2
tap Chart
screenshot $out/history-pie-dark.png
tap List
quit
SCRIPT

# The same home in Japanese (the language follows the locale at start).
run env ZENTREL_LOCALE=ja_JP <<SCRIPT
tab 1
screenshot $out/activities-ja.png
tab 5
screenshot $out/more-ja.png
quit
SCRIPT
ls "$out"
