# What `cmake --install` puts beside the programs (the manual page, the editor's icon and desktop
# entry), and the Debian package `cpack -G DEB` makes of the whole install.

# The manual page carries the project version, put in here so there is one place for it.
configure_file(${PROJECT_SOURCE_DIR}/docs/rssex.1 ${PROJECT_BINARY_DIR}/docs/rssex.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/docs/rssex.1 DESTINATION share/man/man1)

if(RSSEX_WINDOW)
  install(FILES ${PROJECT_SOURCE_DIR}/data/rssex-editor.svg DESTINATION share/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME rssex)
set(CPACK_PACKAGE_VENDOR "rssex developers")
set(CPACK_PACKAGE_CONTACT "rssex developers <rssex@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for RSS and Atom feeds, with a command-line tool")
set(CPACK_PACKAGE_DESCRIPTION
    "rssex opens RSS 0.9x, RSS 1.0, RSS 2.0, Atom 0.3 and Atom 1.0 feeds in Japanese and other encodings, lets you\
 edit them in a window (rssex-editor), checks them against the rules of their format and writes them as RSS 1.0 or\
 RSS 2.0 in UTF-8. The command-line tool rssex loads, dumps, checks and writes feeds from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# Depends comes from the libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt shows its own Yes/No/Cancel in Japanese, and captions need a Japanese font.
if(RSSEX_WINDOW)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic")
endif()
# A package for users: the debug information of the RelWithDebInfo build stays out.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
