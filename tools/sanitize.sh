#!/usr/bin/env bash
# Builds the program and every test under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the whole suite there;
# any sanitizer report fails the test it happens in.
# Usage: tools/sanitize.sh [core]   (core: only the core tests, and the program they start)
set -euo pipefail
cd "$(dirname "$0")/.."
scope="${1:-all}"
case "$scope" in
  all) targets=(all); tests=() ;;
  core) targets=(core_tests); tests=(-R '^core_') ;;
  *) echo "usage: $0 [core]" >&2; exit 2 ;;
esac
bash tools/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHRA_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
# Leaks are not looked for: the libraries under Qt keep caches for the life of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" "${tests[@]}"
