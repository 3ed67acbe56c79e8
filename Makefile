# Two commands for people: `make play` and `make test`. The rest is for developers.
JOBS ?= $(shell nproc)
BUILD ?= build
DEBUG_BUILD ?= build-debug
PREFIX ?= /usr/local

.PHONY: deps configure build play test bench fuzz faults install debug test-debug format clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@ln -sf $(BUILD)/compile_commands.json compile_commands.json

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/kestrune $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@scripts/install-deps.sh bench
	@scripts/run-benchmarks.sh $(BUILD)

# Fuzz targets under ASan and UBSan with clang's libFuzzer, each for FUZZ_SECONDS (default 60).
fuzz: deps
	@JOBS=$(JOBS) scripts/install-deps.sh fuzz
	@JOBS=$(JOBS) fuzz/run.sh

# Fault runs of the room server: killed clients, 10 % and 30 % loss on a namespaced link (needs root).
faults: build
	@scripts/install-deps.sh faults
	./$(BUILD)/tests/fault_runs

# The binary, content and fonts under $(PREFIX): bin/kestrune runs from any folder.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

debug: deps
	@cmake -S . -B $(DEBUG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_BUILD) -j $(JOBS)

test-debug: debug
	cd $(DEBUG_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 1200

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(DEBUG_BUILD)
