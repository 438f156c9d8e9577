#!/bin/sh
# Regenerates the layout's width table from the installed drawing face (the fonts
# scripts/setup.sh installs), measured by the text painter itself. Run after the fonts or
# platform/graphics/DrawingFont.h change.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -I"$root" -o "$tmp/measure" "$root/scripts/fontmetrics/measure.cpp" \
  "$root/platform/graphics/TextDrawing.cpp" "$root/platform/graphics/TextFit.cpp" \
  "$root/platform/graphics/Font.cpp" \
  "$root/platform/graphics/FontMetricsTable.cpp" "$root/platform/foundation/LazyLibrary.cpp" \
  $(pkg-config --cflags pangocairo) -ldl
"$tmp/measure" > "$tmp/table.cpp"
mv "$tmp/table.cpp" "$root/platform/graphics/FontMetricsTable.cpp"
