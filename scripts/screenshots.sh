#!/usr/bin/env bash
# `make screenshots`: plays through every screen in a 960x540 window (16:9) and writes one PNG per
# screen into docs/screenshots/, then again in a 1170x540 window (19.5:9, a tall phone held
# sideways) into docs/screenshots/wide/. Without a display it runs under a private Xvfb server, with Mesa's
# software renderer, so it works on any machine that has the packages of scripts/deps.sh.
set -euo pipefail
bin=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
shoot() {  # SIZE FOLDER
  mkdir -p "$2"
  sed "s|DIR/|$2/|g" "$root/scripts/screenshots.vms" >"$work/screenshots.vms"
  local run=("$bin" --window "$1" --script "$work/screenshots.vms" --data-dir "$work/data-$1"
             --fresh-data --log-level warning)
  if [ -z "${DISPLAY:-}" ]; then
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}"
  else
    "${run[@]}"
  fi
  echo "screenshots: $(ls "$2"/*.png | wc -l) pictures at $1 in $2"
}
shoot 960x540 "$out"
shoot 1170x540 "$out/wide"
