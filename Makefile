# Front door for building PXView. `make test` and `make run` are all a newcomer needs.
#   SANITIZE=address  build everything with AddressSanitizer + UndefinedBehaviorSanitizer (folder build-asan)
#   SANITIZE=thread   build everything with ThreadSanitizer (folder build-tsan)
# `make fuzz` builds the libFuzzer targets with clang (folder build-fuzz);
# FUZZ_SECONDS=N then runs each of them for N seconds (scripts/fuzz.sh).
# `make test` and `make fuzz` configure their folder to treat compiler warnings
# as errors (PX_WERROR), as CI does; a plain cmake build of any build type does
# not, and `make build`/`make run` keep what the folder was configured with.
SANITIZE ?=
ifeq ($(SANITIZE),address)
  BUILD_DIR ?= build-asan
  CMAKE_FLAGS += -DPX_SANITIZE_ADDRESS=ON
else ifeq ($(SANITIZE),thread)
  BUILD_DIR ?= build-tsan
  CMAKE_FLAGS += -DPX_SANITIZE_THREAD=ON
else
  BUILD_DIR ?= build
endif
JOBS := $(shell nproc 2>/dev/null || echo 2)
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 0

.PHONY: all deps configure build test release-check run bench package package-check fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The setting reaches `configure` through this prerequisite chain.
test: CMAKE_FLAGS += -DPX_WERROR=ON
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every target of the Release type with warnings as errors, built only: CI runs
# it after `make test`, so no build type fails on a warning unnoticed.
release-check: deps
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPX_WERROR=ON
	@cmake --build build-release -j $(JOBS)

# Builds only the program, quietly: its compiler lines go to a log that is
# shown when the build fails. The inner make is no sub-make of this one, so it
# prints no directory changes.
run: configure
	@echo "Building PXView in $(BUILD_DIR) (log: $(BUILD_DIR)/run-build.log)"
	@env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS cmake --build $(BUILD_DIR) -j $(JOBS) --target PXView \
		>$(BUILD_DIR)/run-build.log 2>&1 || { cat $(BUILD_DIR)/run-build.log; exit 1; }
	@scripts/run.sh $(BUILD_DIR)

# The Debian package pxview_<version>_<arch>.deb in the build folder.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# lintian over that package (installs lintian on first use).
package-check: package
	@scripts/package-check.sh $(BUILD_DIR)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz:
	@scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPX_FUZZ=ON \
		-DPX_WERROR=ON
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@if [ "$(FUZZ_SECONDS)" != 0 ]; then scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS); fi

clean:
	@rm -rf build build-asan build-tsan build-fuzz build-release
