# The two everyday commands: `make demo` and `make test`. Each first installs
# the Debian packages the build and the tests need (scripts/setup-packages.sh).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all setup build asan fuzz demo test clean

all: build

# Checks the packages and installs the missing ones (KW_SKIP_SETUP=1 skips it).
setup:
	@bash scripts/setup-packages.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON -DKW_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Writes a demo installation into demo/ and starts the report program there.
# It builds only what the demo runs: the four programs and kwdemo.
DEMO_TARGETS := cusrep stmprt bilctr curshape kwdemo

demo: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	rm -rf demo
	$(BUILD)/bin/kwdemo demo
	cd demo && KW_PRINTER=LPT1.PRN ../$(BUILD)/bin/cusrep

# Every test: the normal build (unit and end-to-end), then the unit tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# fuzz run.
test: setup
	$(MAKE) --no-print-directory build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -L unit
	$(MAKE) --no-print-directory fuzz

# The fuzz targets (clang, libFuzzer), each run for a short time: the index
# kit's for 20 seconds, each reader of outside bytes (tests/fuzz/*Fuzz.cpp,
# seeds in tests/fuzz/corpus-NAME) for FUZZ_SECONDS.
FUZZ_SECONDS ?= 5
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON -DKW_BENCH=OFF -DKW_FUZZ=ON \
		-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/bin/IndexKitFuzz -max_total_time=20 -timeout=10 -print_final_stats=1 \
		-artifact_prefix=$(FUZZ_BUILD)/ \
		$(FUZZ_BUILD)/corpus tests/fuzz/corpus
	@for target in $$(grep -v '^IndexKitFuzz$$' $(FUZZ_BUILD)/fuzz-targets.txt); do \
		name=$${target%Fuzz}; \
		mkdir -p $(FUZZ_BUILD)/corpus-$$name; \
		echo "fuzz: $$target for $(FUZZ_SECONDS) s"; \
		$(FUZZ_BUILD)/bin/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
			-rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$name- \
			$(FUZZ_BUILD)/corpus-$$name tests/fuzz/corpus-$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) demo
