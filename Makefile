# Top-level entry points. Each target runs the set-up first (packages, configure, build).
BUILD ?= build/release
TYPE  ?= Release
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
ARGS  ?=

.PHONY: all setup test play bench debug asan balance soak clean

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

# Headless bot rounds on every level, seeds and skills; prints the table, writes docs/balance.md.
balance: setup
	@scripts/balance.py --build $(BUILD) $(ARGS)

# The bot under the sanitizer build for SOAK_MINUTES (default 5); not part of CI.
soak:
	@scripts/setup.sh build/asan Debug -DVARDOK_SANITIZE=ON
	@scripts/soak.py --build build/asan $(ARGS)

clean:
	rm -rf build
