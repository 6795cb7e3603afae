# Top-level entry points. Each target runs the set-up first (packages, configure, build).
# JOBS caps both the compile jobs and the parallel tests: `JOBS=4 make test`.
BUILD ?= build/release
TYPE  ?= Release
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
ARGS  ?=

.PHONY: all setup test play bench debug asan fuzz balance soak clean

all: setup

setup:
	@JOBS=$(JOBS) scripts/setup.sh $(BUILD) $(TYPE)

# A short summary: failing tests in full, passing ones counted (ctest's output in $(BUILD)/test.log).
test: setup
	@JOBS=$(JOBS) scripts/test.sh $(BUILD)

play: setup
	@scripts/play.sh $(BUILD) $(ARGS)

bench: setup
	@$(BUILD)/bench/vardok_bench $(ARGS)

debug:
	@JOBS=$(JOBS) scripts/setup.sh build/debug Debug

asan:
	@JOBS=$(JOBS) scripts/setup.sh build/asan Debug -DVARDOK_SANITIZE=ON
	@JOBS=$(JOBS) scripts/test.sh build/asan

# Not part of CI: FUZZ_SECONDS (default 60) per target, FUZZ_TARGETS to pick some.
fuzz:
	@scripts/fuzz.sh

# Headless bot rounds on every level, seeds and skills; prints the table, writes docs/balance.md.
balance: setup
	@scripts/balance.py --build $(BUILD) $(ARGS)

# The bot under the sanitizer build for SOAK_MINUTES (default 5); not part of CI.
soak:
	@JOBS=$(JOBS) scripts/setup.sh build/asan Debug -DVARDOK_SANITIZE=ON
	@scripts/soak.py --build build/asan $(ARGS)

clean:
	rm -rf build
