#!/usr/bin/env bash
# Runs every test of one build folder. Tests labelled "window" need a display: when there is
# none, the whole run goes under a private Xvfb server. The slowest test takes under 20 s on a
# loaded machine: one that runs past the timeout is stopped and run once more, and fails with its
# name if it hangs again, instead of stalling the whole run.
set -euo pipefail
build=$1
jobs=${2:-$(nproc)}
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure --timeout "${VELMORA_TEST_TIMEOUT:-120}" --repeat after-timeout:2 -j "$jobs"
fi
exec ctest --output-on-failure --timeout "${VELMORA_TEST_TIMEOUT:-120}" --repeat after-timeout:2 -j "$jobs"
