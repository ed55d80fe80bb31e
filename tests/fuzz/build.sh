#!/usr/bin/env bash
# Builds the libFuzzer target for the figures with clang into the given directory, through
# CMake, so the figures get the same flags as in every other build.
#   tests/fuzz/build.sh DIR     then: DIR/tests/fuzz/FigureFuzzer -max_total_time=600 DIR/corpus
set -euo pipefail

out=${1:?usage: tests/fuzz/build.sh OUTPUT-DIRECTORY}
here=$(cd "$(dirname "$0")" && pwd)
cxx=${CXX_FUZZ:-clang++-14}

cmake -S "$here/../.." -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARIN_BUILD_UI=OFF -DTESSARIN_BUILD_BENCHMARKS=OFF -DTESSARIN_BUILD_FUZZER=ON
cmake --build "$out" --target FigureFuzzer
mkdir -p "$out/corpus"
# The fuzzer adds to its corpus; start from a copy so the checked-in seeds stay small.
cp -n "$here"/corpus/* "$out/corpus/"
echo "Built $out/tests/fuzz/FigureFuzzer"
