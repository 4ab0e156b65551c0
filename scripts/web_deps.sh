#!/usr/bin/env bash
# Builds the two libraries the browser build links that have no wasm build on the machine:
# Bullet (the desktop build's 3.24) and SQLite (3.40), from Debian's source packages, fetched
# into the build folder with a source list of our own (the machine's apt sources stay as they
# are). Each result is kept in BUILD/deps and reused by later runs.
#   scripts/web_deps.sh BUILD_DIR JOBS
set -euo pipefail

build=${1:?usage: web_deps.sh BUILD_DIR [JOBS]}
jobs=${2:-4}
deps="$(mkdir -p "$build/deps" && cd "$build/deps" && pwd)"
prefix="$deps/prefix"
mkdir -p "$prefix/lib" "$prefix/include"

bullet_ok="$prefix/lib/libBulletDynamics.a"
sqlite_ok="$prefix/lib/libsqlite3.a"
if [ -f "$bullet_ok" ] && [ -f "$sqlite_ok" ]; then
  exit 0
fi

# apt-get source with a private list: one deb-src line for the release the machine runs.
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
# As root, apt would warn that its download user cannot read a folder of ours.
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o APT::Sandbox::User=root); fi
fetch() {  # fetch PACKAGE=VERSION-PREFIX into $deps/src
  local pkg=$1
  mkdir -p "$deps/src"
  if ! ls -d "$deps/src/$pkg"-*/ >/dev/null 2>&1; then
    if [ ! -f "$apt_dir/lists/updated" ]; then
      apt-get "${apt_opts[@]}" update -qq
      touch "$apt_dir/lists/updated"
    fi
    (cd "$deps/src" && apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null)
  fi
}

# The optimiser of emcc is a node program that needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$bullet_ok" ]; then
  fetch bullet
  src=$(ls -d "$deps/src"/bullet-*/ | head -1)
  echo "web deps: building Bullet from $src"
  emcmake cmake -S "$src" -B "$deps/bullet-build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF -DBUILD_SHARED_LIBS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DCMAKE_CXX_FLAGS="-O2" >/dev/null
  emmake make -C "$deps/bullet-build" -j "$jobs" LinearMath BulletCollision BulletDynamics >/dev/null
  rm -rf "$prefix/include/bullet"
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$deps/bullet-build" -name "lib$lib.a" | head -1)" "$prefix/lib/"
  done
fi

if [ ! -f "$sqlite_ok" ]; then
  fetch sqlite3
  src=$(ls -d "$deps/src"/sqlite3-*/ | head -1)
  echo "web deps: building SQLite from $src"
  amal="$deps/sqlite-build"
  mkdir -p "$amal"
  if [ ! -f "$amal/sqlite3.c" ]; then
    (cd "$amal" && "$src/configure" >/dev/null && make sqlite3.c >/dev/null)
  fi
  emcc -O2 -c "$amal/sqlite3.c" -o "$amal/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED
  emar rcs "$prefix/lib/libsqlite3.a" "$amal/sqlite3.o"
  cp "$amal/sqlite3.h" "$prefix/include/"
fi
echo "web deps: Bullet and SQLite ready in $prefix"
