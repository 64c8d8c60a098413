# lcjxc — the two everyday commands: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
# Release: optimised, without debug information; RelWithDebInfo or Debug for gdb.
BUILD_TYPE ?= Release

# One compiler cache for every checkout on this machine: paths below the
# source folder are hashed relative to it, so a fresh clone elsewhere (CI's)
# reuses what a build here compiled. The precompiled headers need the
# sloppiness, or ccache passes every file through uncached.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all deps configure build run test test-engine clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: deps CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program on the embedded SQLite database in the program folder
# (the build folder unless LCJXC_HOME or ARGS="--home DIR" says otherwise).
run: build
	$(BUILD)/lcjxc $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Engine tests and the window tests labelled "pg"; with LCJXC_TEST_PG set they
# run against PostgreSQL.
test-engine: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(engine|pg)$$'

clean:
	rm -rf $(BUILD)
