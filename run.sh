#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")"
mapfile -t packages < <(grep -v '^#' scripts/packages-build.txt)
bash scripts/ensure-packages.sh "${packages[@]}" fonts-noto-cjk
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -x build/default/window/rssex-editor ]; then
  exec build/default/window/rssex-editor "$@"
fi
exec build/default/cli/rssex --help
