# The everyday commands: `make run`, `make test` and `make package` (the .deb, in the build
# folder). Each installs any missing Debian packages first, so they work on a fresh Debian 12
# machine.

PRESET ?= release
JOBS ?= $(shell nproc)
# CI treats every compiler warning as an error.
WERROR ?= $(if $(CI),ON,OFF)
BUILD_DIR := build/$(PRESET)

.PHONY: all build run test package deps test-deps package-deps configure

all: build

deps:
	scripts/install-deps.sh build

test-deps:
	scripts/install-deps.sh test

package-deps:
	scripts/install-deps.sh package

configure:
	cmake --preset $(PRESET) -DTARVELO_WERROR=$(WERROR)

build: deps configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/tarvelo

test: test-deps configure
	cmake --build --preset $(PRESET) -j $(JOBS)
	ctest --preset $(PRESET) -j $(JOBS)

package: package-deps configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target package
