#!/usr/bin/env bash
# Builds and starts the IDE on the bundled example project; without a display it builds
# the example headless instead and prints the readout.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
example="build/zephra/Projects/Example/Example.zph"
if [ -f "$example" ]; then
  # Without a display there is no window to open: build the example as F9 would and print
  # the readout instead.
  if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
     && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: building the example project headless (zephra --build)."
    exec build/zephra/zephra --build "$example" --no-launch "$@"
  fi
  exec build/zephra/zephra "$example" "$@"
fi
exec build/zephra/zephra "$@"
