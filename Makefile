# Kickabout build entry points. Everything a fresh Debian machine needs is installed by `make deps`.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
SAN ?= 0
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# libcurl4 is the network library the game opens at run time; its -dev package gives the header.
DEB_PACKAGES := g++ cmake pkg-config make \
  libbullet-dev librecast-dev libsdl2-dev libasound2-dev \
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri \
  libimgui-dev libstb-dev fonts-dejavu-core fonts-league-spartan \
  libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev libcurl4-openssl-dev libcurl4 \
  libbackward-cpp-dev libdw-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev \
  xvfb xauth python3

# Only `make package` and its check need these: CPack's dependency reader, and a fresh Debian
# root to install the package in.
PACKAGE_PACKAGES := dpkg-dev fakeroot debootstrap
PREFIX ?= /usr/local

# Only `make shots` needs this: ImageMagick lays the pictures out on contact sheets.
SHOTS_PACKAGES := imagemagick

# Only `make fuzz` needs these: Debian's clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

ifeq ($(SAN),1)
  BUILD_DIR := build-san
  CMAKE_SAN := -DKA_SANITIZE=ON
endif

# `make test TSAN=1` builds and runs, under ThreadSanitizer, only the programs whose tests start
# the game's worker threads: the sound bank (audio), and the outbox upload, remote configuration
# and crash reporter (services). Only these are built there, so ctest finds only their tests.
TSAN ?= 0
THREAD_TESTS := test_audio test_services
ifeq ($(TSAN),1)
  BUILD_DIR := build-tsan
  CMAKE_SAN := -DKA_TSAN=ON
endif

# The browser build: Debian's emscripten and chromium, node for the tests (playwright-core from npm;
# npm comes as its own package unless the installed node brings it).
WEB_PACKAGES := emscripten chromium nodejs dpkg-dev pkg-config python3 fonts-dejavu-core
WEB_DIR ?= build-web
WEB_PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs

.PHONY: deps configure build play test bench levels clean soak fuzz fuzz-deps shots web web-deps web-test web-bench serve-web install package package-test

deps:
	@missing=""; \
	for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_SAN) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game, with its compiler lines kept in a log that is shown when the build fails.
play: configure
	@echo "Building kickabout (the log is $(BUILD_DIR)/play-build.log)"
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kickabout -- --no-print-directory >$(BUILD_DIR)/play-build.log 2>&1 \
	  || { cat $(BUILD_DIR)/play-build.log; exit 1; }
	@./tools/play.sh $(BUILD_DIR)

ifeq ($(TSAN),1)
test: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(THREAD_TESTS)
	@# The fatal-signal test is left to the plain and ASan runs: its handler names frames from the
	@# binary's debug data, which allocates in the handler by design and cannot read them under TSan.
	@cd $(BUILD_DIR) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -E '_NOT_BUILT$$|^App\.|^CrashReports\.AFatalSignal'
else
test: build
	@./tools/check_includes.sh
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
endif

bench: build
	@./tools/bench.sh $(BUILD_DIR)

# The bot over every level on 20 seeds: a table per level and a summary (at most 6 runs at once).
levels: build
	@python3 ./tools/level_report.py --build $(BUILD_DIR) --seeds 20 --jobs 6

# Headless pictures of every zone, a goal, a failed level and every panel at each size, and one
# contact sheet per size: build/shots/sheet-1280x720.png and build/shots/sheet-720x1280.png.
shots: build
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(SHOTS_PACKAGES)"
	@python3 ./tools/shots.py --build $(BUILD_DIR) --jobs $(JOBS)

# The game, its content, desktop entry, icon and AppStream metadata under PREFIX.
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A .deb in $(BUILD_DIR) (kickabout_VERSION_ARCH.deb).
package: build
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(PACKAGE_PACKAGES)"
	@cd $(BUILD_DIR) && cpack -G DEB

# The .deb installed in a fresh Debian 12 root with its dependencies from apt, then two levels
# played headless there (PACKAGE_ROOT keeps the root between runs).
package-test: package
	@./tools/package_test.sh $(BUILD_DIR)

soak: build
	@./tools/soak.sh $(BUILD_DIR)

fuzz-deps:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(FUZZ_PACKAGES)"

fuzz: deps fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@./tools/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

web-deps:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(WEB_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps DEB_PACKAGES=npm

# The libraries are built once into a cache folder outside the tree (tools/web/libs.sh).
web: deps web-deps
	@prefix=$$(JOBS=$(JOBS) tools/web/libs.sh) && \
	  emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKA_WEB_PREFIX=$$prefix >/dev/null
	@cmake --build $(WEB_DIR) -j $(JOBS)

web-test: web
	@./tools/web/test.sh $(WEB_DIR)

# Size, first frame, busiest zone and memory in headless chromium, beside the native build.
web-bench: web build
	@cd tests/web && [ -d node_modules/playwright-core ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	@node bench/web/bench.js $(WEB_DIR)

serve-web: web
	@python3 tools/web/serve.py $(WEB_DIR) --port $(WEB_PORT)

clean:
	rm -rf build build-san build-tsan build-fuzz build-web
