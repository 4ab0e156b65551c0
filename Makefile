# Velmora Strike: the two commands a developer needs are `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
WEB_BUILD  ?= build-web
# make web-serve serves on this address; WEB_HOST=0.0.0.0 opens it to the local network (a phone).
WEB_HOST   ?= 127.0.0.1
WEB_PORT   ?= 8080
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-main test-asan bench clean screenshots web web-serve fuzz soak

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Opens the game in a window; without a display, says so and plays the headless demo instead.
# Builds the game alone: the tests and benchmarks come with `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora
	@bash scripts/run.sh $(BUILD)/velmora

# Configures, builds and runs every test, then again with AddressSanitizer and UBSan.
test: format-check test-main test-asan

test-main: build
	@bash scripts/ctest.sh $(BUILD) $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON \
	  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash scripts/ctest.sh $(ASAN_BUILD) $(JOBS)

# Release build of its own; warnings stay on but do not stop it (GCC's -O3 has false positives).
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/bench.sh $(BENCH_BUILD)

# The browser build: build-web/index.html with the game's .js, .wasm and data, the manifest and
# the service worker. Bullet and SQLite are built for wasm once and kept in $(WEB_BUILD)/deps.
web: deps
	@bash scripts/web_build.sh $(WEB_BUILD) $(JOBS)

web-serve: web
	@echo "Velmora Strike on http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl-C stops)"
	@python3 -m http.server --bind $(WEB_HOST) --directory $(WEB_BUILD) $(WEB_PORT)

# Not part of `make test`: 1,000 kills of the game and of the store during saves and drags, each
# reopen checked, and seeded monkey runs of 20,000 steps across relaunches.
soak: build
	@bash scripts/soak.sh $(BUILD)

# libFuzzer targets in a clang build of their own, each run for FUZZ_SECONDS under ASan + UBSan.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVELMORA_FUZZ=ON \
	  -DVELMORA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target level_parser_fuzz script_parser_fuzz store_open_fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh $(FUZZ_BUILD)

screenshots: build
	@bash scripts/screenshots.sh $(BUILD)/velmora

# The tree's C++ files against .clang-format (clang-format 14); 'make format' rewrites them.
.PHONY: format format-check
format-check: deps
	@bash scripts/format.sh

format: deps
	@bash scripts/format.sh --fix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
