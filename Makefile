# The everyday commands: `make run`, `make test` and `make package` (the .deb, in the build
# folder); `make windows` and `make package-windows` for the Windows program. Each installs any
# missing Debian packages first, so they work on a fresh Debian 12 or 13 machine.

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

# Further cache settings for both presets, e.g. CMAKE_ARGS=-DBUILD_TESTING=OFF.
CMAKE_ARGS ?=

configure:
	cmake --preset $(PRESET) -DTARVELO_WERROR=$(WERROR) $(CMAKE_ARGS)

build: deps configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Only the program is built: the tests wait for `make test`.
run: deps configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target tarvelo
	$(BUILD_DIR)/bin/tarvelo

# In CI a skipped test fails the run: a test that skips hides a missing install step.
JUNIT := $(CURDIR)/$(BUILD_DIR)/ctest-results.xml
test: test-deps configure
	cmake --build --preset $(PRESET) -j $(JOBS)
	rm -f $(JUNIT)
	ctest --preset $(PRESET) -j $(JOBS) $(if $(CI),--output-junit $(JUNIT))
	$(if $(CI),scripts/no-skipped-tests.sh $(JUNIT))
# The Windows lane runs the program under Wine. On a release without Wine (Debian testing, at
# times) `make test` is the Linux tests and a line that says so; CI, which runs both, fails.
ifeq ($(PRESET),release)
	@lacking=$$(scripts/install-deps.sh --unavailable windows) || exit; \
	if [ -n "$$lacking" ]; then \
	    echo "Windows lane not run: it needs $$lacking, which this Debian release does not have."; \
	    exit $(if $(CI),1,0); \
	fi; \
	$(MAKE) test-windows
endif

# The .deb's own members take their modes from the umask that cpack runs with.
package: package-deps configure
	umask 022 && cmake --build --preset $(PRESET) -j $(JOBS) --target package

.PHONY: windows windows-deps test-windows package-windows
windows-deps:
	scripts/install-deps.sh windows

# build/windows/tarvelo.exe, cross-built with MinGW-w64, with its zip and MSI beside it.
windows: windows-deps
	cmake --preset windows -DTARVELO_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build --preset windows -j $(JOBS)

# The Windows lane: the program, its packages and the core's tests under Wine. `make test` runs
# it after the release preset's tests; the other presets change nothing in it.
WINDOWS_JUNIT := $(CURDIR)/build/windows/ctest-results.xml
test-windows: windows
	rm -f $(WINDOWS_JUNIT)
	ctest --preset windows -j $(JOBS) $(if $(CI),--output-junit $(WINDOWS_JUNIT))
	$(if $(CI),scripts/no-skipped-tests.sh $(WINDOWS_JUNIT))

package-windows: windows
	cmake --build --preset windows -j $(JOBS) --target package-windows

# Byte-for-byte builds: the committed HEAD built twice with `make package package-windows`,
# in two fresh clones in other folders, with another umask, locale, time zone and job count;
# fails unless the .deb, tarvelo.exe, the zip and the MSI are the same bytes. Takes minutes:
# CI runs it, `make test` does not.
.PHONY: reproducible
reproducible: package-deps windows-deps
	scripts/reproducible.sh

.PHONY: bench bench-deps
bench-deps:
	scripts/install-deps.sh bench

# Start-up and the file dialog against the floor program, tarvelo.exe under Wine against a Win32
# window with the same controls, and a conversion against copying (see docs/performance.md); then
# a soak of 300 conversions on each network and cloud mount (see docs/conversion.md).
bench: bench-deps windows
	cmake --preset release -DTARVELO_WERROR=$(WERROR) -DTARVELO_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	bench/run.sh build/release/bin build/windows/tarvelo.exe
	bench/network_soak.sh build/release/bin/convert_card

.PHONY: lint fuzz analysis-deps
analysis-deps:
	scripts/install-deps.sh analysis

# clang-tidy and cppcheck over our own sources; they need a build's compile commands and moc
# output (in CI the one `make test` has just made). cppcheck also reads the Windows build's.
lint: analysis-deps configure windows
	cmake --build --preset $(PRESET) -j $(JOBS)
	scripts/lint.sh $(BUILD_DIR) build/windows

FUZZ_SECONDS ?= 20
# The conversion fuzzer for a bounded time on each of two file systems (clang, libFuzzer,
# ASan and UBSan).
fuzz: analysis-deps
	WERROR=$(WERROR) scripts/fuzz.sh $(FUZZ_SECONDS)
