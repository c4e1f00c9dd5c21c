# The two front-door commands: `make run` and `make test`.
.PHONY: run test sanitize debug clang lint bench

# Builds the programs only and starts velmora2 in demo/ (log on, a few records).
run:
	tools/install-deps.sh run
	cmake --preset release
	cmake --build --preset release --target velmora2 velmora2-config velmora2-replay
	cd demo && ../build/release/velmora2

# Builds and runs every test, the real-window test under Xvfb included.
test:
	tools/install-deps.sh run test
	cmake --preset release
	cmake --build --preset release
	ctest --preset release

# The tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	tools/install-deps.sh run test
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# The tests of a Debug build (asserts compiled in) and of a Clang build.
debug clang:
	tools/install-deps.sh run test lint
	cmake --preset $@
	cmake --build --preset $@
	ctest --preset $@

# Format, naming and bug checks over the C++ sources, shell lint, layer boundaries.
lint:
	tools/install-deps.sh run test lint
	tools/lint.sh

bench:
	tools/install-deps.sh run test
	cmake --preset release
	cmake --build --preset release
	build/release/velmora_bench
