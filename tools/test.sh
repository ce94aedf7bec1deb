#!/usr/bin/env bash
# Builds and runs every test; widgets run offscreen, and the keyboard focus
# test runs once more under Xvfb (see tests/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
