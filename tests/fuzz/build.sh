#!/usr/bin/env bash
# Builds the libFuzzer target for the figures with clang into the given directory.
#   tests/fuzz/build.sh DIR     then: DIR/FigureFuzzer -max_total_time=600 DIR/corpus
set -euo pipefail

out=${1:?usage: tests/fuzz/build.sh OUTPUT-DIRECTORY}
here=$(cd "$(dirname "$0")" && pwd)
figures=$here/../../figures
cxx=${CXX_FUZZ:-clang++-14}

mkdir -p "$out/corpus"
# The fuzzer adds to its corpus; start from a copy so the checked-in seeds stay small.
cp -n "$here"/corpus/* "$out/corpus/"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -Wall -Wextra -Wpedantic \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I "$figures" "$here/FigureFuzzer.cpp" "$figures"/*.cpp \
    -o "$out/FigureFuzzer"
echo "Built $out/FigureFuzzer"
