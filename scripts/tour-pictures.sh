#!/usr/bin/env bash
# Makes the Quick Tour's nine pictures from the application's own screens: the README's
# screenshot run (scripts/screenshots.sh) on a new home with sample data, each screen copied under
# the name the tour asks for into Resources/Images (or the folder given as the first argument) as
# a picture at twice the points. Rerun it when the screens change. Uses the release build (made
# when missing) or the binary named by ZENTREL_BIN, as screenshots.sh does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/Resources/Images}" && cd "${1:-$root/Resources/Images}" && pwd)"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT

"$root/scripts/screenshots.sh" "$shots" >/dev/null

# Tour page: the screen that shows what the page says.
while read -r page screen; do
  cp "$shots/$screen.png" "$out/screenshot_$page@2x.png"
done <<'PAGES'
start activities-start
stop activities
history history-list
pie history-pie
calendar history-calendar
types types
goals goals
goal_details goal-details
export report
PAGES
echo "tour-pictures.sh: nine pictures in $out"
