#!/usr/bin/env bash
# What a user gets: `cmake --install` of the build into a temporary prefix must hold the programs,
# the manual page (which man can read), the editor's icon and its desktop entry naming that icon; and
# where cpack and dpkg-deb are at hand, the Debian package must list the same files and depend on the
# libraries the programs link.
#   tests/check_install.sh BUILD_DIR VERSION WINDOW(0|1)
set -euo pipefail
build=$1 version=$2 window=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/rssex-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

files=(bin/rssex share/man/man1/rssex.1)
if [ "$window" = 1 ]; then
  files+=(bin/rssex-editor share/applications/rssex-editor.desktop share/icons/hicolor/scalable/apps/rssex-editor.svg)
fi

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in "${files[@]}"; do
  [ -f "$work/prefix/$file" ] || fail "cmake --install left out $file"
done
[ -x "$work/prefix/bin/rssex" ] || fail "bin/rssex is not executable"
[ "$("$work/prefix/bin/rssex" --version)" = "rssex $version" ] || fail "rssex --version does not say rssex $version"
grep -q "^\.TH RSSEX 1 .*\"rssex $version\"" "$work/prefix/share/man/man1/rssex.1" || fail "the manual page does not carry version $version"
if [ "$window" = 1 ]; then
  grep -qx 'Icon=rssex-editor' "$work/prefix/share/applications/rssex-editor.desktop" || fail "the desktop entry names no icon"
  grep -qx 'Exec=rssex-editor %f' "$work/prefix/share/applications/rssex-editor.desktop" || fail "the desktop entry lost its Exec key"
fi
if command -v man >/dev/null; then
  # `man rssex` finds the page under the prefix, and renders it on a terminal of 80 columns without a
  # warning, with every section a user looks for.
  [ "$(MANPATH="$work/prefix/share/man" man -w rssex)" = "$work/prefix/share/man/man1/rssex.1" ] ||
    fail "man rssex does not find the installed page"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$work/prefix/share/man" man --warnings -E UTF-8 rssex 2>"$work/man-warnings")
  [ ! -s "$work/man-warnings" ] || fail "man warns: $(cat "$work/man-warnings")"
  for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "EXIT STATUS" ENVIRONMENT EXAMPLES; do
    grep -q "^$section\$" <<<"$rendered" || fail "the manual page has no $section section"
  done
fi

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack -G DEB failed: $(tail -5 "$work/cpack.log")"
  debs=("$work"/package/*.deb)
  [ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
  listed=$(dpkg-deb -c "${debs[0]}" | awk '{print $6}')
  for file in "${files[@]}"; do
    grep -qx "\./usr/$file" <<<"$listed" || fail "the package leaves out /usr/$file"
  done
  depends=$(dpkg-deb -f "${debs[0]}" Depends)
  grep -q 'libc6' <<<"$depends" || fail "Depends names no libc6 (dpkg-shlibdeps did not run?): $depends"
  if [ "$window" = 1 ]; then
    grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends names no Qt 6 Widgets: $depends"
  fi
  [ "$(dpkg-deb -f "${debs[0]}" Version)" = "$version" ] || fail "the package version is not $version"
fi
echo "installed and packaged: ${files[*]}"
