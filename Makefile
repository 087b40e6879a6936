# The two commands of the README: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
APP := $(BUILD)/src/app/kronslov

PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench clean install uninstall deb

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

# Benchmarks of the engine against the plain algorithms, on the files in data/.
bench: deps
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKRONSLOV_BUILD_BENCH=ON \
	    -DKRONSLOV_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target kronslov_bench kronslov-subwords
	@$(BUILD)-bench/bench/kronslov_bench

# Installs the game under $(PREFIX) (DESTDIR honoured); started from the menu it
# keeps the player's words and records in ~/.local/share/kronslov.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@cmake -D BUILD_DIR=$(BUILD) -D PREFIX=$(PREFIX) -D COMPONENT=kronslov \
	    -P packaging/Uninstall.cmake

# The Debian package $(BUILD)/kronslov_<version>_<arch>.deb.
deb: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD) $(BUILD)-bench
