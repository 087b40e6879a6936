# The two commands of the README: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
APP := $(BUILD)/src/app/kronslov

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game works in run/: every delivered file missing there is copied from
# data/, and nothing there is overwritten, so added words and records survive.
run: build
	@mkdir -p run
	@cp -R -n data/. run/
	@cd run && exec ../$(APP)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	@rm -rf $(BUILD)
