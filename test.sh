#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, in the default and the sanitizer builds.
set -euo pipefail
cd "$(dirname "$0")"
mapfile -t packages < <(grep -v '^#' scripts/packages-build.txt)
bash scripts/ensure-packages.sh "${packages[@]}" locales
bash scripts/ensure-test-locales.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
