# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the same install rules as
# `cmake --install`: `cpack -G DEB` in a build folder (scripts/package makes
# the release build and runs it). Debian's own tools decide the library
# dependencies (dpkg-shlibdeps); lintian checks the result.

# The Debian changelog and copyright go where Debian keeps them; the
# changelog compressed without a time stamp, as Debian's tools want it.
set(QUILLON_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillon)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/data/debian/changelog > changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Compressing the changelog")
add_custom_target(quillon_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright
        DESTINATION ${QUILLON_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_CONTACT "The Quillon developers <developers@quillon.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen capture and picture touch-up tool")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quillon.example.org/")
# The package installs where it was configured to (scripts/package: /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries (the Qt xcb platform plugin comes with
# libqt6gui6, the SVG plugins with libqt6svg6, both linked and so found by
# dpkg-shlibdeps): Qt's own Chinese texts, a Simplified Chinese face for the
# interface, and the metric-compatible faces that stand in for a caption's
# Arial, Times New Roman and Courier New; the English and Simplified Chinese
# data the text engine (linked, so found) reads pictures' text with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-wqy-microhei | fonts-wqy-zenhei | fonts-noto-cjk, \
fonts-liberation2 | fonts-liberation, tesseract-ocr-eng, tesseract-ocr-chi-sim")
# The pictures folder is the one xdg-user-dirs names. On a Wayland desktop the
# window runs on Qt's Wayland platform and the screen is read through the
# desktop's screenshot portal (the desktop's own back end comes with it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs, qt6-wayland, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillon captures a region chosen on a frozen picture of the screen (through
a magnifier if wanted), the window under the pointer, the whole screen or the
last rectangle again, from its window, its tray icon, global hot keys or the
command line.
.
Every picture passes through one fixed pipeline: resize, sharpen, automatic
levels, gamma, grey, colour boost, brightness and contrast, feather,
buttonize, a border and a drop shadow, then pointer and ring accents and a
caption band. The result goes to the clipboard and is saved under the next
file name as JPEG, PNG, BMP or GIF. The same pipeline runs from the command
line on picture files and pipes, in parallel.
.
The interface is in Simplified Chinese.")
include(CPack)
