#!/usr/bin/env bash
# Builds the browser version into BUILD_DIR (default build-web): Bullet and SQLite for wasm once
# (scripts/web_deps.sh), then the game with Emscripten. `make web` and the web tests of
# `make test` both come here, so the tree is built once for both.
#   scripts/web_build.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
jobs=${2:-${JOBS:-2}}
for tool in emcc emcmake node; do
  command -v "$tool" >/dev/null || { echo "web build: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
# emcc's JS optimiser is a node program that needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
bash scripts/web_deps.sh "$build" "$jobs"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs"
