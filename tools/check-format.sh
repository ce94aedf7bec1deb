#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the root .clang-format (clang-format 14,
# Debian's). To format everything: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash tools/install-deps.sh
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "formatting: every C++ file as .clang-format has it"
