#!/bin/sh
# Validates the desktop integration files as a desktop and a software centre
# read them: the menu entry, the AppStream description (without the network,
# so the screenshot's address is not fetched) and the MIME types (compiled
# into a throw-away database, which reports a malformed file).
# Usage: check-desktop-files.sh DESKTOP METAINFO MIMEXML
set -u
status=0
desktop-file-validate "$1" || status=1
appstreamcli validate --no-net "$2" || status=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$3" "$scratch/mime/packages/"
errors=$(XDG_DATA_HOME="$scratch" XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>&1) || status=1
if [ -n "$errors" ]; then
  printf '%s\n' "$errors"
  status=1
fi
exit $status
