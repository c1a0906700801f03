# Two entry points: `make play` (set up, build, run the game) and `make test` (set up, build, run the tests).
PRESET ?= release
BUILD_DIR = build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup build play test bench clean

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

clean:
	rm -rf build
