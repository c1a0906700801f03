# Two entry points: `make play` (set up, build, run the game) and `make test` (set up, build, run the tests).
PRESET ?= release
BUILD_DIR = build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=

FUZZ_SECONDS ?= 60
SOAK_SEEDS ?= 50

.PHONY: setup build play test bench fuzz soak asan tsan clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the game itself: the tests, tools and benchmarks are built by `make test`, `make build` and `make bench`.
play: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target salto
	./$(BUILD_DIR)/app/salto $(ARGS)

test: setup
	@cmake --preset ci >/dev/null
	@cmake --build --preset ci -j $(JOBS)
	@ctest --preset ci -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# libFuzzer over the content and audio loaders, FUZZ_SECONDS per target; crashes land in build/fuzz/crashes.
fuzz:
	@bash scripts/setup.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS)

# The monkey over many seeds and the crash-safety test with many more kill points.
soak: setup
	@cmake --preset ci >/dev/null
	@cmake --build --preset ci -j $(JOBS)
	SALTO_MONKEY_SEEDS=$(SOAK_SEEDS) SALTO_MONKEY_MINUTES=5 SALTO_CRASH_RANDOM_KILLS=24 SALTO_CRASH_TIMED_KILLS=12 \
		./build/ci/salto_tests --gtest_filter='Monkey.*:CrashSafety.*'

# The whole suite under the address and undefined-behaviour sanitizers (`make asan`) or the thread
# sanitizer (`make tsan`), render tests drawing on a virtual X screen. The suppressions for third-party
# code are in tools/sanitizers/ and reach the tests through the presets.
asan tsan: setup
	@cmake --preset $@ >/dev/null
	@cmake --build --preset $@ -j $(JOBS)
	@xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset $@ -j $(JOBS)

clean:
	rm -rf build
