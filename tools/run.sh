#!/usr/bin/env bash
# Builds and starts the IDE on the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
example="build/zephra/Projects/Example/Example.zph"
if [ -f "$example" ]; then
  exec build/zephra/zephra "$example" "$@"
fi
exec build/zephra/zephra "$@"
