# The Debian package: `cpack -G DEB` in the build folder makes tidewell-pop_<version>_<arch>.deb,
# which `apt-get install ./tidewell-pop_*.deb` installs with its dependencies.
set(TIDEWELL_MAINTAINER "Tidewell Pop developers <maintainers@tidewell-pop.invalid>"
    CACHE STRING "The Debian package's maintainer, as \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell-pop)

# Every Debian package carries its copyright and, being native, its changelog.
set(tw_docs "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME}")
string(TIMESTAMP TIDEWELL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${tw_packaging}/changelog.in" "${tw_staged}/changelog" @ONLY)
tw_compressed("${tw_staged}/changelog" tw_changelog)
add_custom_target(tw_changelog ALL DEPENDS "${tw_changelog}")
install(FILES "${tw_packaging}/copyright" "${tw_changelog}" DESTINATION "${tw_docs}")

set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tidewell Pop developers")
set(CPACK_PACKAGE_CONTACT "${TIDEWELL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-three puzzle game where merged pieces fill with water")
set(CPACK_PACKAGE_DESCRIPTION
    "Swap two neighbouring pieces to line up three or more of one colour: they
merge into one piece that holds all their water, and a piece that reaches the
brim pops. Lines of four leave row and column clearers, lines of five a
rainbow piece. Forty levels on a map set goals of score, obstacles, bubbles,
seashells and time.

Also contains tidewell-sim, which checks level catalogues and playtests
levels without a window.")
# Debian's paths: the prefix is /usr, and the desktop entry learns it while installing.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIDEWELL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from what the programs link (dpkg-shlibdeps, with versions; CPack
# picks the programs out with `file`); the font is read at run time, so no tool can see it.
find_program(TW_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TW_FILE file)
if(TW_DPKG_SHLIBDEPS AND TW_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libstdc++6, libgcc-s1, libc6, fonts-dejavu-core")
endif()

include(CPack)
