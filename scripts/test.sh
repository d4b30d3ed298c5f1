#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and end-to-end tests under one
# Xvfb server, the installed saver on bad input, then the fuzz targets (clang build) for a short
# time each, and a two-minute soak of the saver built with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
jobs=$(nproc)

export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=/dev/null
export TALVERA_MESSAGE_BOX=stderr
# A runtime folder of the run's own: the saver's single-instance lock of a real session on this
# desktop, or of another test run, never stands in the way of the programs under test.
export XDG_RUNTIME_DIR=$(mktemp -d)
# The end-to-end tests drive real windows and time real programs on a shared X server: a case
# that fails is run once more before the run counts it as failed.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j"$jobs" --repeat until-pass:2
scripts/badinput.sh

cmake -S . -B build/fuzz -DTALVERA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzzers
ctest --test-dir build/fuzz --output-on-failure -j"$jobs" --no-tests=ignore
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/soak.sh
