# make run   installs what is missing, builds, and starts the program
# make test  installs what is missing, builds, and runs the tests

BUILD_DIR  ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)

.PHONY: run test setup build

setup:
	@./scripts/install-deps.sh

build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/app && ./brumeo

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
