#!/usr/bin/env bash
# `make run`: the window when a display is there, else the headless demo, said in one line.
set -euo pipefail
bin=$1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "velmora: no display found; running the headless demo instead (splash, main menu, level 1 and back)"
exec "$bin" --headless --demo
