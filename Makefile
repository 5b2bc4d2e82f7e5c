# The two commands of the README: `make run` and `make test`; `make install`, `make uninstall`
# and `make package` put the game on this machine or into a Debian package.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# Arguments for `make run`: the game in its window (e.g. ARGS="--headless --levels 3").
ARGS ?=

.PHONY: all deps configure build run test test-sanitize bench crash-test clean install uninstall \
	package web serve-web test-web bench-web-physics

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/hordeline $(ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The program in PREFIX/bin, its data in PREFIX/share/hordeline, the menu entry, icons and man page.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

uninstall:
	@./scripts/uninstall.sh $(BUILD_DIR) $(PREFIX)

# $(BUILD_DIR)/hordeline_<version>_<arch>.deb, depending on Debian's libraries.
package: build
	@cmake --build $(BUILD_DIR) --target package

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it.
SANITIZE_DIR ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The GL driver's own allocations outlive SDL unloading it, where LeakSanitizer cannot name or
# suppress them: the tests that open a GL context run without the leak check.
SANITIZE_GL_TESTS := WorldRendererTest|UiRendererTest|AppScreenshot|WindowHostTest
SANITIZE_GL_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# -O1 -g1 compiles in half the time of -O2 -g and still gives reports their lines.
SANITIZE_FLAGS := -O1 -g1 -DNDEBUG

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" \
		-DCMAKE_C_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" \
		-DHORDELINE_SANITIZE=ON -DHORDELINE_BENCH=OFF
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1200 \
		-E '$(SANITIZE_GL_TESTS)'
	@cd $(SANITIZE_DIR) && $(SANITIZE_GL_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1200 \
		-R '$(SANITIZE_GL_TESTS)'

# Every benchmark, the headless speed per level and the peak memory (docs/performance.md).
bench: build
	@./scripts/bench-summary.sh $(BUILD_DIR)

# The game killed KILLS times at random moments, its save store checked after each kill.
KILLS ?= 1000
crash-test: build
	@HORDELINE_CRASH_KILLS=$(KILLS) ./$(BUILD_DIR)/tests/app_tests \
		--gtest_filter='GameCrashTest.KilledGameLosesNoAcknowledgedWrite'

clean:
	rm -rf $(BUILD_DIR)

# libFuzzer targets (clang): `make fuzz` runs each for FUZZ_TIME seconds, `make fuzz-smoke` for
# 10; a crash's input is left in build-fuzz/crashes/.
FUZZ_DIR ?= build-fuzz
FUZZ_TIME ?= 300
FUZZ_TARGETS := level scene remote_values scenario
.PHONY: fuzz-build fuzz fuzz-smoke

fuzz-build: deps
	@cmake -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHORDELINE_FUZZ=ON \
		-DHORDELINE_TESTS=OFF -DHORDELINE_BENCH=OFF
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	@./fuzz/run.sh $(FUZZ_DIR) $(FUZZ_TIME) $(FUZZ_TARGETS)

fuzz-smoke: fuzz-build
	@./fuzz/run.sh $(FUZZ_DIR) 10 $(FUZZ_TARGETS)

# The tree in the style of .clang-format: `make format` rewrites, `make format-check` (CI) fails
# naming every file that differs, or a shell script that does not parse.
FORMAT_FILES = git ls-files -z '*.cpp' '*.h'
.PHONY: format format-check
format: deps
	@$(FORMAT_FILES) | xargs -0 clang-format -i

format-check: deps
	@$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror 2>&1 | \
		awk '/: (error|warning): / { split($$0, p, ":"); if (!seen[p[1]]++) print "format-check: " p[1] " differs from .clang-format (make format)" } END { exit NR > 0 }'
	@# Scripts that only run by hand (make bench, the web build) must at least parse.
	@for f in $$(git ls-files '*.sh'); do bash -n "$$f" || { echo "format-check: $$f does not parse"; exit 1; }; done

# The web edition in build-web/ (emscripten): index.html, the module, its data and the npm
# modules it loads; `make serve-web` serves it on 127.0.0.1:WEB_PORT, `make test-web` plays it
# under node and in headless Chromium.
WEB_DIR ?= build-web
WEB_PORT ?= 8022
web:
	@./scripts/install-deps.sh web
	@./scripts/web/build.sh $(WEB_DIR) $(JOBS)

serve-web: web
	@python3 $(WEB_DIR)/serve.py --bind 127.0.0.1 --port $(WEB_PORT) --folder $(WEB_DIR)

test-web: web build
	@./scripts/web/test-web.sh $(WEB_DIR) $(BUILD_DIR)

# Bullet's and Jolt's WebAssembly builds on the same crowd scene under node (docs/performance.md);
# BENCH_ARGS="--steps 2400 --rounds 5" for a longer run.
BENCH_ARGS ?=
bench-web-physics:
	@./scripts/install-deps.sh web
	@./scripts/web/bench-physics.sh $(WEB_DIR) $(BENCH_ARGS)
