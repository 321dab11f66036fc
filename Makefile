# Two commands matter: `make run` plays the game, `make test` builds and runs every test.
JOBS      ?= $(shell nproc)
ARGS      ?=
RELEASE   := build/release
TESTBUILD := build/test
BENCHBUILD:= build/bench
FUZZBUILD := build/fuzz
TSANBUILD := build/tsan

.PHONY: deps build run test tsan bench fuzz clean format

deps:
	@scripts/deps.sh

$(RELEASE)/build.ninja: | deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNMERE_TESTS=OFF -DDUNMERE_WERROR=ON

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

run: build
	$(RELEASE)/apps/dunmere/dunmere $(ARGS)

$(TESTBUILD)/build.ninja: | deps
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUNMERE_SANITIZE=ON -DDUNMERE_TESTS=ON -DDUNMERE_WERROR=ON

test: deps $(TESTBUILD)/build.ninja
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz
	@# The optimising build warns where the test build does not: it must compile too.
	@$(MAKE) --no-print-directory build

# The same tests under ThreadSanitizer.
$(TSANBUILD)/build.ninja: | deps
	cmake -S . -B $(TSANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUNMERE_TSAN=ON -DDUNMERE_TESTS=ON -DDUNMERE_WERROR=ON

tsan: deps $(TSANBUILD)/build.ninja
	cmake --build $(TSANBUILD) -j $(JOBS)
	cd $(TSANBUILD) && ctest --output-on-failure -j $(JOBS)

# Short bounded fuzz runs over the seed corpora (clang with libFuzzer).
$(FUZZBUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug

fuzz: deps $(FUZZBUILD)/build.ninja
	cmake --build $(FUZZBUILD) -j $(JOBS)
	cmake --build $(FUZZBUILD) --target fuzz-run

$(BENCHBUILD)/build.ninja: | deps
	cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNMERE_TESTS=OFF -DDUNMERE_BENCH=ON -DDUNMERE_WERROR=ON

bench: deps $(BENCHBUILD)/build.ninja
	cmake --build $(BENCHBUILD) -j $(JOBS)
	@for b in $(BENCHBUILD)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
