#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, only those missing.
# Uses sudo when not run as root. Safe to run again: a second run installs nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libsdl2-dev libgl-dev libegl-dev libgles-dev
  libbullet-dev libsqlite3-dev libglm-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri
  clang-format-14 clang-14 libclang-rt-14-dev
  libfast-float-dev libfmt-dev
  emscripten node-acorn tcl chromium
)

# The browser tests drive Chromium with puppeteer-core, from the npm registry at the versions of
# tests/web/package-lock.json, into tests/web/node_modules (ignored by git). Again only when the
# lock file changed since the last install.
web_tests() {
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  command -v npm >/dev/null 2>&1 || { echo "deps: npm missing; the web tests cannot run"; return 0; }
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
     [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "deps: installing the web tests' node packages"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#packages[@]} packages present"
  web_tests
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_tests
