# Roadblaze: `make play` to play, `make test` to build and run every test (optimised and sanitised).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
CMAKE_FLAGS := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Line tables only (-g1): stack traces, sanitizer reports and stepping keep their file and line, and
# a clean build takes a fifth less time than with full debug info.
RELEASE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
ASAN_FLAGS := -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" -DRB_SANITIZE=ON -DRB_BUILD_BENCH=OFF
CTEST_FLAGS := --output-on-failure -j$(JOBS) --timeout 600

export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps build play test test-release test-asan bench balance screenshots fuzz clean web web-serve test-web bench-web

all: build

deps:
	@bash scripts/deps.sh

$(RELEASE)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(RELEASE) $(CMAKE_FLAGS) $(RELEASE_FLAGS)

$(ASAN)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(ASAN) $(CMAKE_FLAGS) $(ASAN_FLAGS)

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j$(JOBS)

play: build
	./$(RELEASE)/roadblaze

test: test-release test-asan
	@echo "make test: both builds passed"

test-release: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j$(JOBS)
	cd $(RELEASE) && xvfb-run -a -s "-screen 0 1280x720x24" ctest $(CTEST_FLAGS)

test-asan: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j$(JOBS)
	cd $(ASAN) && xvfb-run -a -s "-screen 0 1280x720x24" ctest $(CTEST_FLAGS)

bench: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j$(JOBS) --target benchmarks
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b --benchmark_counters_tabular=true || exit 1; done

# Autoplays every level over 20 seeds at a person's skill (app/AutoplayAim.h), prints the table per
# level, writes build/balance.json and fails when the difficulty curve leaves its bounds.
# BALANCE_ARGS passes options on, e.g. BALANCE_ARGS="--levels 1-3 --no-curve-check".
BALANCE_ARGS ?=
balance: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j$(JOBS) --target roadblaze roadblaze-balance
	./$(RELEASE)/roadblaze-balance --game $(RELEASE)/roadblaze --json build/balance.json $(BALANCE_ARGS)

# The README's pictures (docs/*.png), taken from the game just built, in a hidden window under Xvfb.
screenshots: build
	bash scripts/screenshots.sh

# Fuzzes the content loader for FUZZ_SECONDS (clang's libFuzzer); the corpus grows in build/fuzz-corpus.
FUZZ_SECONDS ?= 60
fuzz: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j$(JOBS) --target fuzz_content
	mkdir -p build/fuzz-corpus
	./$(RELEASE)/tests/fuzz/fuzz_content -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
		-dict=tests/engine/content/fuzz/content.dict build/fuzz-corpus tests/engine/content/fuzz/seeds

# --- the browser build (README: "Play in a phone's browser") ------------------------------------------
# Nothing above builds or needs it. SDL2, Bullet and SQLite are built for the browser once, into
# build/web/cache; the page, script, module and packed content land in build/web.
WEB := build/web
WEB_OBJ := $(WEB)/obj
# Where the browser builds of the libraries are kept; CI points it outside the clone so that a fresh
# clone reuses them (they change only with the Debian source versions the script pins).
WEB_CACHE ?= $(CURDIR)/$(WEB)/cache
WEB_ENV := NODE_PATH=/usr/share/nodejs
HOST ?= 127.0.0.1
PORT ?= 8080
# node 20 has its own WebSocket (for the DevTools protocol) behind this flag.
WEB_NODE := node --experimental-websocket

web:
	@JOBS=$(JOBS) RB_WEB_CACHE=$(WEB_CACHE) bash scripts/web-deps.sh
	@test -f $(WEB_OBJ)/build.ninja || $(WEB_ENV) emcmake cmake -S . -B $(WEB_OBJ) $(CMAKE_FLAGS) \
		-DCMAKE_BUILD_TYPE=Release -DRB_BUILD_TESTS=OFF -DRB_BUILD_BENCH=OFF -DRB_WEB_PREFIX=$(WEB_CACHE)/prefix
	$(WEB_ENV) cmake --build $(WEB_OBJ) -j$(JOBS)
	@echo "make web: $(WEB)/index.html is ready; \`make web-serve\` serves it"

# HOST=0.0.0.0 (or one of this machine's addresses) lets a phone on the same network open it.
web-serve: web
	node scripts/web-serve.mjs --host $(HOST) --port $(PORT)

test-web: web
	@bash scripts/deps.sh chromium
	$(WEB_NODE) --test tests/web/

bench-web: web
	@bash scripts/deps.sh chromium
	$(WEB_NODE) bench/web/StartUp.mjs

clean:
	rm -rf build
