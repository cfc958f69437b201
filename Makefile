# make run   installs what is missing, builds, and starts the program
# make test  installs what is missing, builds, and runs the tests
# make sanitize  the tests once more, built in build-sanitize with the
#            address and undefined-behaviour sanitizers
# make fuzz  installs clang, builds every fuzz target in build-fuzz and runs
#            each for FUZZ_SECONDS (FUZZ_PARALLEL targets at a time; only
#            those FUZZ_TARGETS matches, when given)

BUILD_DIR  ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)

# What the program folder needs; `make run` builds only these, `make test`
# builds everything (tests and benchmarks too).
APP_TARGETS = brumeo brumeo-lpsolver planmall stage_data

.PHONY: run test setup configure build sanitize fuzz FORCE

setup:
	@./scripts/install-deps.sh

# The package check runs again only when the list of packages changed, and
# CMake's configure step only when the build folder is new or CMAKE_ARGS
# changed (the build tool re-runs CMake itself when a build file changes),
# so a build with nothing to do costs no more than the build tool's check.
$(BUILD_DIR)/.packages-checked: scripts/install-deps.sh
	@./scripts/install-deps.sh
	@mkdir -p $(BUILD_DIR) && touch $@

$(BUILD_DIR)/.cmake-args: FORCE | $(BUILD_DIR)/.packages-checked
	@echo '$(CMAKE_ARGS)' | cmp -s - $@ || echo '$(CMAKE_ARGS)' > $@

$(BUILD_DIR)/build.ninja: $(BUILD_DIR)/.cmake-args
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_ARGS)

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(APP_TARGETS)
	cd $(BUILD_DIR)/app && ./brumeo

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

SANITIZE_DIR ?= build-sanitize
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize.supp:print_suppressions=0

sanitize: setup
	cmake -S . -B $(SANITIZE_DIR) -G Ninja \
		-DBRUMEO_SANITIZE=ON -DBRUMEO_BENCH=OFF $(CMAKE_ARGS)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

FUZZ_DIR      ?= build-fuzz
FUZZ_SECONDS  ?= 180
FUZZ_PARALLEL ?= 2
FUZZ_TARGETS  ?=

fuzz:
	@./scripts/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja \
		-DBRUMEO_FUZZ=ON -DBRUMEO_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	./scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) '$(FUZZ_TARGETS)'
