#!/usr/bin/env bash
# Runs every benchmark program of a build folder, one after the other.
set -euo pipefail
build=$1
status=0
for b in "$build"/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  # The window benchmark draws with Mesa's software renderer; without a display it gets a private
  # Xvfb server when one can be started, else it skips itself with a message.
  if [ "$(basename "$b")" = window_bench ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" \
      "$b" --benchmark_min_time=0.2 || status=1
    continue
  fi
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
