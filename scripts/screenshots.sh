#!/usr/bin/env bash
# `make screenshots`: plays through every screen in a 960x540 window and writes one PNG per screen
# into docs/screenshots/. Without a display it runs under a private Xvfb server, with Mesa's
# software renderer, so it works on any machine that has the packages of scripts/deps.sh.
set -euo pipefail
bin=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|DIR/|$out/|g" "$root/scripts/screenshots.vms" >"$work/screenshots.vms"
run=("$bin" --window 960x540 --script "$work/screenshots.vms" --data-dir "$work/data" --fresh-data
     --log-level warning)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -z "${DISPLAY:-}" ]; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}"
else
  "${run[@]}"
fi
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
