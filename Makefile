# Top-level entry points. Each target runs the set-up first (packages, configure, build).
BUILD ?= build/release
TYPE  ?= Release
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
ARGS  ?=

.PHONY: all setup test play bench debug asan fuzz clean

all: setup

setup:
	@scripts/setup.sh $(BUILD) $(TYPE)

test: setup
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: setup
	@scripts/play.sh $(BUILD) $(ARGS)

bench: setup
	@$(BUILD)/bench/vardok_bench $(ARGS)

debug:
	@scripts/setup.sh build/debug Debug

asan:
	@scripts/setup.sh build/asan Debug -DVARDOK_SANITIZE=ON
	@cd build/asan && ctest --output-on-failure -j $(JOBS)

# Not part of CI: FUZZ_SECONDS (default 60) per target, FUZZ_TARGETS to pick some.
fuzz:
	@scripts/fuzz.sh

clean:
	rm -rf build
