# make play: set up, build the game (Release) and run it from the start-up scene,
#            with the promotion server on a loopback port.
# make test: set up, build with sanitizers and run every test.
# make bench: build Release and run the benchmarks.
# make optimized-sanitize: build the game with sanitizers at RelWithDebInfo,
#            where g++ 12 warns on code that -O0 never shows it.
# make release: build the game and the benchmarks at Release without
#            running them, where g++ 12 -O3 warns on code the others never show it.
# make art: set up Blender and rebuild the models in content/models/
#            (giants, enemies, vehicles) and the key art
#            (content/textures/keyart.jpg) from the scripts in tools/art/, and
#            the play buttons' icons (content/textures/icons/, tools/icons.py,
#            plain Python) (commit what it writes).
# make art-check: rebuild the models and key art in a scratch copy and check
#            that the committed files are byte for byte what the scripts build.
# make thumbnails: build the game (Release) and render the mission tiles'
#            pictures from its city (content/textures/district_*.jpg; commit them).
# make build-types: build the game at every build type and compiler that the
#            steps above do not (a packager's RelWithDebInfo or MinSizeRel,
#            clang 14 at each type), one tree at a time, each removed once it built.
# make fuzz: build the libFuzzer targets with clang and run each for
#            FUZZ_SECONDS (default 600), FUZZ_JOBS (default 4) at a time;
#            FUZZ_TARGETS="scene prefs" picks targets.
# make web: build the game for the browser (WebAssembly, WebGL 2) into
#            build/web/, with its libraries built from Debian's sources.
# make play-web: make web, then serve build/web/ and the promotion on a
#            loopback port and print the address to open.
# make test-web: make web, then play it in headless Chromium (CTest label web).

JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release
OPTSAN_DIR := build/optsan
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4

TYPES_DIR := build/types
# compiler:type pairs the other steps leave out: test is g++ Debug, release
# g++ Release, optimized-sanitize g++ RelWithDebInfo with the sanitizers.
EXTRA_BUILDS ?= g++:RelWithDebInfo g++:MinSizeRel clang++-14:Debug clang++-14:Release \
	clang++-14:RelWithDebInfo clang++-14:MinSizeRel

WEB_TEST_DIR := build/web-test

.PHONY: play test bench release fuzz optimized-sanitize build-types art art-check thumbnails web play-web test-web

play:
	scripts/setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target game promo-server
	scripts/play $(RELEASE_DIR) --windowed $(ARGS)

test:
	scripts/setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

bench:
	scripts/setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	for b in $(RELEASE_DIR)/bench/*_bench; do $$b; done

release:
	scripts/setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)

art:
	scripts/setup --art
	scripts/art
	python3 tools/icons.py

art-check:
	scripts/setup --art
	scripts/art --check

thumbnails:
	scripts/setup --art
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target game
	python3 tools/make_thumbnails.py $(RELEASE_DIR)/src/app/game

fuzz:
	scripts/setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DGAME_FUZZ=ON -DGAME_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	FUZZ_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_TARGETS="$(FUZZ_TARGETS)" scripts/fuzz

optimized-sanitize:
	scripts/setup
	cmake -S . -B $(OPTSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON -DGAME_TESTS=OFF
	cmake --build $(OPTSAN_DIR) -j $(JOBS) --target game

build-types:
	scripts/setup
	set -e; for pair in $(EXTRA_BUILDS); do \
		cxx=$${pair%%:*}; type=$${pair#*:}; dir=$(TYPES_DIR)/$$cxx-$$type; \
		echo "build-types: $$cxx $$type"; \
		cmake -S . -B $$dir -G Ninja -DCMAKE_CXX_COMPILER=$$cxx -DCMAKE_BUILD_TYPE=$$type -DGAME_TESTS=OFF >/dev/null; \
		cmake --build $$dir -j $(JOBS) --target game; \
		rm -rf $$dir; \
	done

web:
	scripts/setup
	scripts/web-setup
	JOBS=$(JOBS) scripts/web-build

play-web: web
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target promo-server
	scripts/play-web $(RELEASE_DIR) build/web

test-web: web
	cmake -S tests/web -B $(WEB_TEST_DIR) -G Ninja -DGAME_RELEASE_DIR=$(abspath $(RELEASE_DIR)) \
		-DGAME_WEB_DIR=$(abspath build/web)
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target promo-server
	cd $(WEB_TEST_DIR) && ctest --output-on-failure -L web
