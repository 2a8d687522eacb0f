#!/usr/bin/env bash
# Generates the Turkish locales the detection tests run under (their case folding of 'I' and 'i' is
# not ASCII's). Quick when they exist; the tests skip with a reason when they cannot be made.
set -euo pipefail
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
have() { locale -a 2>/dev/null | grep -qix "$1"; }
have tr_TR.utf8 || "${as_root[@]}" localedef -i tr_TR -f UTF-8 tr_TR.UTF-8 || echo "tr_TR.UTF-8 could not be generated"
have tr_TR.iso88599 || "${as_root[@]}" localedef -i tr_TR -f ISO-8859-9 tr_TR.ISO-8859-9 || echo "tr_TR.ISO-8859-9 could not be generated"
