# The two commands of the README, `make run` and `make test`, and the quick
# loop `make check` (see docs/HACKING.md).
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
APP := $(BUILD)/src/app/kronslov

PREFIX ?= /usr/local

# No "Entering directory" lines from the sub-makes.
MAKEFLAGS += --no-print-directory

# Ninja when it is installed (scripts/install-deps installs it).
GENERATOR ?= $(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)
# A folder keeps the generator it was first configured with.
CONFIGURE = cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G "$(GENERATOR)") \
    --log-level=WARNING

# The sanitizer and fuzzer builds sit beside the ordinary one. `make fuzz`
# runs each fuzz target for FUZZ_TIME seconds; `make test` for TEST_FUZZ_TIME.
ASAN_BUILD ?= $(BUILD)-asan
FUZZ_BUILD ?= $(BUILD)-fuzz
FUZZ_TIME ?= 300
TEST_FUZZ_TIME ?= 20
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# intercept_tls_get_addr=0: the runtime's tracking of dynamic TLS crashes the
# leak check on this glibc once a plugin with TLS has been loaded.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

.PHONY: all deps build build-game run check test test-asan test-tsan fuzz format format-check tidy \
    hooks bench clean install uninstall deb

all: build

deps:
	@./scripts/install-deps

# Configured once, when the folder is new; after that the build itself runs
# CMake again whenever a CMake file has changed.
# The benchmarks are built with everything (not run), so that a change of the
# game's interfaces cannot leave `make bench` broken unseen.
$(BUILD)/CMakeCache.txt:
	@./scripts/install-deps
	@echo "configure: $(BUILD) ($(GENERATOR), $(BUILD_TYPE))"
	@$(call CONFIGURE,$(BUILD)) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKRONSLOV_BUILD_BENCH=ON >/dev/null

# Everything: the game, the tests, the tools.
build: $(BUILD)/CMakeCache.txt
	@echo "build: $(BUILD), all targets"
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone, no test compiled.
build-game: $(BUILD)/CMakeCache.txt
	@echo "build: $(BUILD), the game"
	@cmake --build $(BUILD) -j $(JOBS) --target kronslov

# The game works in run/: every delivered file missing there is copied from
# data/, and nothing there is overwritten, so added words and records survive.
run: build-game
	@mkdir -p run
	@cp -R -n data/. run/
	@cd run && exec ../$(APP)

# The quick loop: the ordinary suite alone, without the tests labelled slow
# (the two agreement tests and the million-word window; `make check
# CHECK_ARGS=` runs them too, as `make test` does).
CHECK_ARGS ?= -LE slow
check: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure $(CHECK_ARGS)

# Everything, one stage after another, each with its log under
# $(BUILD)-logs/, and a line per stage and the total at the end.
test:
	@./scripts/test-stages $(BUILD)-logs \
	    "suite=$(MAKE) check CHECK_ARGS=" \
	    "sanitizers=$(MAKE) test-asan" \
	    "threads=$(MAKE) test-tsan" \
	    "fuzz=$(MAKE) fuzz FUZZ_TIME=$(TEST_FUZZ_TIME)" \
	    "format=$(MAKE) format-check" \
	    "tidy=$(MAKE) tidy"

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report fails the test. -g1 keeps the reports' file and line and
# builds a good deal faster than -g. The screen reader's run on a desktop of
# its own is part of it: the game there is the sanitizers' build too.
test-asan: deps
	@$(call CONFIGURE,$(ASAN_BUILD)) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" \
	    "-DCMAKE_CXX_FLAGS=-O1 $(SANITIZE)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The tests of the work on background threads (the dictionary's load, the
# hard level's scores, the history's writer), built with ThreadSanitizer; a
# race fails them. These few tests gain less from the tests' precompiled
# header than it costs to make.
TSAN_BUILD ?= $(BUILD)-tsan
TSAN_TESTS := tst_background_load tst_hardlevel_cache tst_history tst_history_faults \
    tst_finish_onepass
test-tsan: deps
	@$(call CONFIGURE,$(TSAN_BUILD)) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" \
	    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
	    "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=thread" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	@TSAN_OPTIONS=halt_on_error=1:suppressions=$(CURDIR)/tests/sanitizers/tsan.supp ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) \
	    -R '^($(subst $() ,|,$(TSAN_TESTS)))$$'

# The libFuzzer targets of tests/fuzz, built with clang and the sanitizers.
fuzz: deps
	@$(call CONFIGURE,$(FUZZ_BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ \
	    -DKRONSLOV_BUILD_TESTS=OFF -DKRONSLOV_BUILD_FUZZ=ON -DKRONSLOV_INSTALL=OFF \
	    "-DCMAKE_CXX_FLAGS=$(SANITIZE) -fsanitize=fuzzer-no-link" \
	    "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_items fuzz_records fuzz_letterfit
	@$(SANITIZER_ENV) tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_TIME)

# The sources as .clang-format writes them: `make format` rewrites them so,
# `make format-check` fails on the first that differs.
format:
	@git ls-files -- '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# A pre-commit hook that refuses a commit whose staged sources clang-format
# would change.
hooks:
	@./scripts/install-hooks

# The checks of .clang-tidy over src/, with the ordinary build's compile
# commands; one file a run, so that no core waits for another's last batch.
tidy: $(BUILD)/CMakeCache.txt
	@git ls-files -- 'src/*.cpp' | xargs -P $(JOBS) -n 1 clang-tidy -p $(BUILD) --quiet 2>/dev/null

# Benchmarks of the engine against the plain algorithms, on the files in data/.
bench: deps
	@$(call CONFIGURE,$(BUILD)-bench) -DCMAKE_BUILD_TYPE=Release -DKRONSLOV_BUILD_BENCH=ON \
	    -DKRONSLOV_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target kronslov_bench kronslov-subwords kronslov_stats_bench \
	    kronslov_window_bench kronslov_actions_bench
	@$(BUILD)-bench/bench/kronslov_bench
	@$(BUILD)-bench/bench/kronslov_stats_bench
	@$(BUILD)-bench/bench/kronslov_window_bench
	@$(BUILD)-bench/bench/kronslov_actions_bench

# Installs the game under $(PREFIX) (DESTDIR honoured); started from the menu it
# keeps the player's words and records in ~/.local/share/kronslov.
install: build-game
	@cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@cmake -D BUILD_DIR=$(BUILD) -D PREFIX=$(PREFIX) -D COMPONENT=kronslov \
	    -P packaging/Uninstall.cmake

# The Debian package $(DEB_BUILD)/kronslov_<version>_<arch>.deb, from a build
# of the game alone whose program goes to /usr/games, where Debian keeps games.
DEB_BUILD ?= $(BUILD)-deb
deb:
	@./scripts/install-deps
	@echo "build: $(DEB_BUILD), the game for the package"
	@$(call CONFIGURE,$(DEB_BUILD)) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKRONSLOV_BUILD_TESTS=OFF \
	    -DCMAKE_INSTALL_BINDIR=games >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS) --target kronslov kronslov-sound kronslov-docs
	@cd $(DEB_BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-deb $(BUILD)-logs $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
