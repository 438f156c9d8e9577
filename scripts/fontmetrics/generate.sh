#!/bin/sh
# Regenerates the layout's width table from the installed drawing face (the fonts
# scripts/setup.sh installs), measured by the text painter itself. Run after the fonts or
# platform/graphics/DrawingFont.h change. Takes a configured build folder (build/release unless
# one is given) and builds the measuring program there.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --build "$build" --target zentrel_fontmetrics_measure
"$build/zentrel_fontmetrics_measure" > "$tmp/table.cpp"
mv "$tmp/table.cpp" "$root/platform/graphics/FontMetricsTable.cpp"
