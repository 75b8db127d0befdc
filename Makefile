# Thin front end over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: all programs run test sanitize-test threads-test fuzz bench format format-check deps clean

all: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The two programs alone, with only what they need installed (no test, fuzz
# or browser packages), in build/programs.
programs:
	./tools/install-deps --programs
	cmake --preset programs
	cmake --build --preset programs -j $(JOBS)

run: programs
	./build/programs/varnoke

deps:
	./tools/install-deps

test: all
	ctest --preset default -j $(JOBS)

sanitize-test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The batch runs on several threads against one, and the server's tests, with
# the programs built under ThreadSanitizer (only those programs are built;
# only the tests labelled threads run).
threads-test: deps
	cmake --preset threads
	cmake --build --preset threads -j $(JOBS)
	ctest --preset threads -j $(JOBS)

# Runs each fuzz target for FUZZ_SECONDS, side by side, from its seed corpus.
FUZZ_SECONDS ?= 60
fuzz:
	./tools/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./tests/fuzz/run_fuzzers.sh build/fuzz $(FUZZ_SECONDS)

bench:
	./tools/install-deps --bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/varnoke_bench

# Applies the tree's code style (.clang-format) to every C++ file in git.
format:
	./tools/install-deps --format
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

# Fails on any C++ file in git that differs from the tree's code style.
format-check:
	./tools/install-deps --format
	git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
