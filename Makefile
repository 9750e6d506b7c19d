# The two README commands: `make run` and `make test`. Everything else is a helper of those.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: format-check-native test-windows windows-deps desktop deps deps-system deps-node build native ui sim companion desktop test test-native test-ui test-sim test-e2e test-fuzz fuzz fuzz-build run bench format clean

# Debian packages the build and the tests need; installed only when something is missing.
APT_PACKAGES := cmake g++ make pkg-config git nodejs npm qt6-base-dev qt6-webengine-dev \
  qt6-webchannel-dev nlohmann-json3-dev libsodium-dev libarchive-dev libbrotli-dev brotli libgtest-dev \
  libgmock-dev libbenchmark-dev xvfb xauth minisign trayer xdotool x11-utils libxcb1-dev \
  clang-format fonts-wqy-microhei openssl clang-16 libclang-rt-16-dev g++-mingw-w64-x86-64-posix \
  googletest wine wine64 imagemagick icnsutils

# A Node.js installed from elsewhere carries npm without Debian's npm package.
deps-system:
	@missing=$$(for p in $(APT_PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || { [ $$p = npm ] && command -v npm >/dev/null; } || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	  echo "installing: $$missing"; \
	  SUDO=$$([ $$(id -u) -eq 0 ] || echo sudo); \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y $$missing; \
	fi

deps-node:
	@for d in ui tools/yut-sim tests/e2e; do \
	  if [ -f $$d/package-lock.json ] && [ ! -d $$d/node_modules -o $$d/package-lock.json -nt $$d/node_modules ]; then \
	    (cd $$d && npm ci --no-audit --no-fund) || exit 1; \
	  fi; \
	done

deps: deps-system deps-node

ui: deps-node
	cd ui && npm run build

# The shell carries the built front end, so the front end is built first. The tests and the
# benchmarks use a Release build, the one that optimises hardest (BUILD_TYPE=RelWithDebInfo for a
# debuggable one).
BUILD_TYPE ?= Release
native: deps-system ui
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD) -j $(JOBS)

build: deps ui native

# C++ is formatted with the repository's .clang-format; a difference fails the tests.
format-check-native:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

test-native: format-check-native native
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Qt-free core and its native tests cross-built for 64-bit Windows with mingw-w64, the tests
# run under Wine in a prefix of the build's own. GoogleTest is built from Debian's sources with the
# same compiler; nlohmann/json is header-only and staged beside it. The prefix and GoogleTest are
# kept in the build folder, so later runs only rebuild what changed.
WIN_BUILD ?= build-windows
WIN_DEPS := $(abspath $(WIN_BUILD))/deps
WIN_TOOLCHAIN := $(abspath cmake/mingw-w64-x86_64.cmake)
WINE64 := $(shell command -v wine64 || echo /usr/lib/wine/wine64)
# No display and no prompts: Wine's .NET and HTML engines are never wanted here.
WINE_ENV := WINEPREFIX=$(abspath $(WIN_BUILD))/wine-prefix WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= WAYLAND_DISPLAY=

windows-deps: deps-system
	@if [ ! -f $(WIN_DEPS)/lib/libgtest.a ]; then \
	  cmake -S /usr/src/googletest -B $(WIN_BUILD)/googletest -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_DEPS) && \
	  cmake --build $(WIN_BUILD)/googletest -j $(JOBS) --target install; \
	fi
	mkdir -p $(WIN_DEPS)/include $(WIN_DEPS)/share/cmake
	ln -sfn /usr/include/nlohmann $(WIN_DEPS)/include/nlohmann
	cp -r /usr/share/cmake/nlohmann_json $(WIN_DEPS)/share/cmake/
	@if [ ! -f $(WIN_BUILD)/wine-prefix/system.reg ]; then \
	  echo "creating the Wine prefix"; \
	  $(WINE_ENV) $(WINE64) wineboot -i >/dev/null 2>&1; \
	  $(WINE_ENV) $$(dirname $(WINE64))/wineserver -w; \
	fi

test-windows: format-check-native windows-deps
	cmake -S . -B $(WIN_BUILD)/core -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DYUT_WINDOWS_DEPS=$(WIN_DEPS) \
	  -DYUT_WITH_QT=OFF -DYUT_WITH_BENCH=OFF
	cmake --build $(WIN_BUILD)/core -j $(JOBS)
	cd $(WIN_BUILD)/core && $(WINE_ENV) ctest --output-on-failure -j $(JOBS); \
	  status=$$?; $(WINE_ENV) $$(dirname $(WINE64))/wineserver -k; exit $$status

# Script outside ui/ (the double, the end-to-end tests, the page bridge) uses the same formatter.
SCRIPTS := tools/yut-sim/src tools/yut-sim/tests tests/e2e/*.js bench/*.mjs bench/react-page src/qt/shim.js
test-ui: deps-node
	cd ui && npm run typecheck && npm run lint && npm run format:check && npm test
	ui/node_modules/.bin/prettier --check $(SCRIPTS)

sim: deps-node
	cd tools/yut-sim && npm run build

test-sim: deps-node
	cd tools/yut-sim && npm run typecheck && npm test

# The companion-program double, placed where the shell looks for its shipped program.
COMPANION := tools/yut-sim/dist/yut-sim
companion: sim
	mkdir -p $(BUILD)/resources
	install -m 755 $(COMPANION) $(BUILD)/resources/yut

desktop: native

# Starts the application; without a display, under a virtual X server.
run: deps desktop companion
	@if [ -n "$$DISPLAY" ]; then \
	  exec $(BUILD)/yut-desktop; \
	else \
	  echo "no DISPLAY: starting YUT under Xvfb (a virtual X server, nothing is shown on screen)"; \
	  exec xvfb-run -a -s "-screen 0 1440x900x24" $(BUILD)/yut-desktop; \
	fi

# End-to-end: each test starts its own X server (and a notification area when it needs one).
test-e2e: deps desktop companion
	cd tests/e2e && YUT_E2E_APP=$(abspath $(BUILD))/yut-desktop \
	  YUT_E2E_UPDATE_APP=$(abspath $(BUILD))/yut-desktop-update-test \
	  YUT_E2E_UPDATE_KEYS=$(abspath $(BUILD))/update-test \
	  YUT_E2E_COMPANION=$(abspath $(COMPANION)) npm test

# Fuzz targets (tests/fuzz/): a build of their own with clang and libFuzzer, since g++ has no
# libFuzzer. `make test` replays the seed corpora (seconds); `make fuzz` fuzzes each target for
# FUZZ_SECONDS, FUZZ_JOBS at once, and fails on a finding.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz-build: deps-system
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DYUT_WITH_FUZZ=ON -DYUT_WITH_QT=OFF -DYUT_WITH_TESTS=OFF -DYUT_WITH_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

test-fuzz: fuzz-build
	@for target in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$$(basename $$target); name=$${name#fuzz_}; \
	  echo "replaying tests/fuzz/corpus/$$name"; \
	  $$target -runs=0 tests/fuzz/corpus/$$name >$(FUZZ_BUILD)/replay-$$name.log 2>&1 || \
	    { cat $(FUZZ_BUILD)/replay-$$name.log; exit 1; }; \
	done

fuzz: fuzz-build
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

test: test-native test-windows test-ui test-sim test-e2e test-fuzz

# Benchmarks: every figure beside its reference, measured in interleaved rounds of one run, printed
# as one table (bench/table.mjs); the log and installation micro-benchmarks follow on their own.
bench: desktop companion
	node bench/table.mjs $(BUILD)
	$(BUILD)/bench/log_bench
	$(BUILD)/bench/installation_bench

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) ui/dist
