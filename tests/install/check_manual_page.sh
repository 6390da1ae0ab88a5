#!/usr/bin/env bash
# Renders a manual page as man shows it and fails on any warning of the
# formatter or on a page without its NAME, SYNOPSIS and EXIT STATUS.
set -euo pipefail
page=$1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS "EXIT STATUS" FILES; do
  grep -q "^$section" <<<"$text" || { echo "$page: no $section section" >&2; exit 1; }
done
