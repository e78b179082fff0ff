# The README's two commands: `make play` builds and starts the game, `make test` builds and
# runs every test headless. Both install missing Debian packages first when run as root.

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = level_data script wav_file jpeg_picture
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test test-sanitize build install deps test-deps bench fuzz clean

play: deps build
	./$(BUILD)/brindlecrest $(ARGS)

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBC_SANITIZE=ON -DBC_BENCH=OFF -DBC_WINDOW=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

# The game, its data, the desktop entry and the icons under PREFIX (staged under DESTDIR if set).
install: deps build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# A developer command, not part of `make test`: builds the libFuzzer targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs each for FUZZ_SECONDS seconds from
# its committed seeds (fuzz/corpus/NAME), keeping what it finds in $(FUZZ_BUILD)/findings.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DBC_FUZZ=ON -DBC_WINDOW=OFF -DBC_TESTS=OFF -DBC_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for name in $(FUZZ_TARGETS); do \
	  echo "== $${name}_fuzz for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name $(FUZZ_BUILD)/findings/$$name; \
	  $(FUZZ_BUILD)/fuzz/$${name}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -dict=fuzz/$$name.dict \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$name/ $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

deps:
	@tools/install-deps

test-deps:
	@tools/install-deps --test

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
