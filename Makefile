# The README's commands. Each target does its own set-up on a fresh Debian 12 machine.
SHELL := /bin/bash
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build ui native run test bench clean

all: build

setup:
	@scripts/setup.sh all

# The front end first: the native build embeds dist/.
ui: setup
	cd ui && npm run --silent build

native: ui
	cmake -S . -B $(BUILD_DIR) -DVELORA_BUILD_TESTS=ON -DVELORA_TEST_AUTOMATION=ON $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

run: build
	@scripts/run.sh

test: build
	@scripts/test.sh

bench: setup ui
	@scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR) build-bench dist
