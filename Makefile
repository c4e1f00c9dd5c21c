# The two front-door commands: `make run` and `make test`.
.PHONY: run test sanitize bench deps build

deps:
	tools/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release

# Builds and starts the program in demo/ (log on, a few records).
run: build
	cd demo && ../build/release/velmora2

# Builds and runs every test, the real-window test under Xvfb included.
test: build
	ctest --preset release

# The tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: build
	build/release/velmora_bench
