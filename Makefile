# The two front-door commands: `make run` and `make test`.
.PHONY: run test sanitize debug lint bench fuzz soak soak-ci web web-serve web-test package package-check package-chroot fresh-check any-machine-check windows windows-test windows-bench arm-test

# Builds the programs only and starts velmora2 in demo/ (log on, a few records).
# The program's own last line ends the output, with its exit code, rather
# than make's error line.
run:
	tools/install-deps.sh run
	cmake --preset release
	cmake --build --preset release --target velmora2 velmora2-config velmora2-replay
	tools/run-demo.sh build/release/velmora2 demo

# Builds and runs every test, the real-window tests under Xvfb included.
test:
	tools/install-deps.sh run test
	cmake --preset test
	cmake --build --preset test
	ctest --preset release

# The unit tests and one window smoke test under AddressSanitizer and
# UndefinedBehaviorSanitizer (the window tests prove the release build's wiring).
sanitize:
	tools/install-deps.sh run test
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# The unit tests of a Debug build (asserts compiled in), built with Clang.
debug:
	tools/install-deps.sh run test lint
	cmake --preset debug
	cmake --build --preset debug
	ctest --preset debug

# Format, naming and bug checks over the C++ sources, shell lint, layer
# boundaries. Its compile databases are configured in build/lint/ only, apart
# from the builds, so that lint can run beside them (CI runs it so).
LINT_DIR ?= build/lint
lint:
	tools/install-deps.sh run test lint windows windows-test web fuzz
	cmake --preset test -B $(LINT_DIR)/linux
	cmake --preset windows-test -B $(LINT_DIR)/windows
	cmake --preset web -B $(LINT_DIR)/web -DVELMORA_WEB_SITE_DIR=$(CURDIR)/$(LINT_DIR)/web-site
	cmake --preset fuzz -B $(LINT_DIR)/fuzz
	tools/lint.sh $(LINT_DIR)

# The surface's micro-benchmarks, the listing's redraw beside readdir and
# qsort, then the window's and velmora2's figures under a virtual X server
# beside a bare X11 program's of the same run, the presentation pinned to
# CPUs within the set make was started on (taskset -c 2-14 make bench);
# fails when a goal is missed.
bench:
	tools/install-deps.sh run test
	cmake --preset test
	cmake --build --preset test
	missed=0; build/release/velmora_bench || missed=1; \
	  build/release/velmora_listing_bench --benchmark_filter='AfterAChange|Floor' || missed=1; \
	  bench/window_bench.sh || missed=1; bench/velmora2_bench.sh || missed=1; \
	  bench/listing_window_bench.sh || missed=1; exit $$missed

# The program as a web page: build/web/ with index.html, page.js, velmora2.js
# and velmora2.wasm (Debian's emscripten; the preset sets NODE_PATH for it).
web:
	tools/install-deps.sh web
	cmake --preset web
	cmake --build --preset web

# Serves build/web/ on 127.0.0.1 for a local try: http://127.0.0.1:8080/
# (PORT=8081 for another port).
PORT ?= 8080
web-serve: web
	node tools/web-serve.mjs build/web $(PORT)

# The page in headless Chromium and Firefox ESR, every frame against
# velmora2-replay's frame of the same session; a phone's screen; offline.
web-test: web
	tools/install-deps.sh run web-test
	cmake --preset release
	cmake --build --preset release --target velmora2-replay
	cd tests/web && npm ci --no-audit --no-fund --ignore-scripts
	node --test tests/web/*.test.mjs

# The Debian package, build/release/velmora2_VERSION_ARCH.deb.
package:
	tools/install-deps.sh run package
	cmake --preset release
	cmake --build --preset release
	cd build/release && cpack -G DEB

# The installation's file list, its desktop entry, metainfo and manual pages
# through their validators, and the .deb through lintian and a run unpacked.
package-check:
	tools/install-deps.sh run package package-check
	cmake --preset release
	cmake --build --preset release
	tests/package/check_package.sh build/release

# The suite as a background job of an interactive shell, beside X servers on
# :0-:20, with LANG unset, leaving nothing in /tmp. It takes those displays
# for a few minutes, so it is run by hand, not in CI.
any-machine-check:
	tools/install-deps.sh run test
	cmake --preset test
	cmake --build --preset test
	tests/package/any_machine_check.sh build/release build/any-machine-check

# The .deb installed by apt on a fresh Debian 12 that debootstrap makes, and
# run there. Needs root and the Debian mirror, so it is run by hand, not in CI.
package-chroot: package
	tools/install-deps.sh chroot
	tests/package/chroot_check.sh "$$(ls build/release/velmora2_*.deb)" build/package-chroot

# Each front-door target alone on a fresh Debian 12 root of its own (only git
# and make added), one line each with its time and the packages it
# installed. Needs root and the Debian mirror: run by hand, not in CI.
FRESH_TARGETS ?= run test windows web package
fresh-check:
	tools/install-deps.sh fresh
	tests/package/fresh_check.sh build/fresh-check $(FRESH_TARGETS)

# The Windows cross build: build/windows/velmora2-windows.zip (one folder
# "Velmora II": the three programs beside the demo, README and licence) and
# build/windows/velmora2-windows.msi, the per-user installer (wixl).
windows:
	tools/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows --target all windows_package

# The Windows build's tests under wine: the suite, then the window end to end,
# the unzipped download and the installer under Xvfb.
windows-test:
	tools/install-deps.sh windows windows-test
	cmake --preset windows-test
	cmake --build --preset windows-test --target all windows_package
	ctest --preset windows

# Presentation and idle CPU of the Windows build under wine, the presentation
# beside a bare Win32 window's of the same run; fails when a goal is missed.
windows-bench:
	tools/install-deps.sh windows windows-test
	cmake --preset windows-test
	cmake --build --preset windows-test
	bench/wine_bench.sh build/windows

# The palette expansion's NEON path, built for 64-bit ARM and tested under qemu.
arm-test:
	tools/install-deps.sh arm
	tests/arm/palette_expand_arm.sh

# Every fuzz target for SECONDS seconds (30 unless given), from its seeds in
# fuzz/corpus; fails on any finding.
SECONDS ?= 30
fuzz:
	tools/install-deps.sh run fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	fuzz/run.sh $(SECONDS)

# Random key streams through the replay tool in both layouts with and without
# a password; peak memory per length beside the script's own.
SOAK_KEYS ?= 1000,10000,100000,1000000
soak:
	tools/install-deps.sh run test
	cmake --preset release
	cmake --build --preset release --target velmora2-replay
	tests/soak/soak.py build/release/velmora2-replay $(SOAK_KEYS)

# CI's short soak.
soak-ci:
	$(MAKE) soak SOAK_KEYS=20000
