#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it: in a window when there is a
# display, as the text shell otherwise (arguments, when given, are passed as they are).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target zentrel
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  set -- --window
fi
exec "$root/build/release/app/zentrel" "$@"
