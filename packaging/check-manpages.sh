#!/bin/sh
# Formats each manual page as man shows it and fails on any warning of the
# formatter (an unknown macro, a bad escape, a line that cannot be set).
status=0
for page in "$@"; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$page" "$warnings"
    status=1
  fi
done
exit $status
