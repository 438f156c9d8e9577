#!/usr/bin/env bash
# Regenerates the screenshots in docs/screens/ from a scripted run of the shell on a fresh home:
# the Activities tab with two running activities, History as a list, as a pie chart and as a
# calendar, a type's chart, and a goal's details. Uses the release build (made when missing) or
# the binary named by ZENTREL_BIN.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${ZENTREL_BIN:-}"
if [ -z "$bin" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" --target zentrel
  bin="$root/build/release/app/zentrel"
fi
out="$root/docs/screens"
mkdir -p "$out"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
ZENTREL_HOME="$home" "$bin" >/dev/null 2>&1 <<SCRIPT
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
# A type's chart, then a goal for it.
tab 4
# The one-time hint over the Types tab goes with two taps.
tap Continue
tap Continue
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
tap #2
screenshot $out/goal-details.png
quit
SCRIPT
ls "$out"
