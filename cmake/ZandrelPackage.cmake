# The Debian package, made by CPack's DEB generator from the normal build (scripts/package.sh):
#
#   zandrel3_VERSION-REVISION_ARCH.deb   the `shared` and `deb` install components under /usr
#
# CPack rather than a debian/ folder with debhelper: debhelper would configure and compile the
# whole game a second time in its own tree, and keep a second description of what is installed
# where; CPack packs the build that was made and tested, through the same install rules as
# `cmake --install`. What debhelper would add on its own is done here: dpkg-shlibdeps for the
# dependencies, stripped programs, gzipped manual pages and changelog, the copyright file.
#
# The version is the project's, the Debian revision the newest entry of packaging/changelog.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(changelog_top MATCHES "^zandrel3 \\(([^)-]+)-([^)]+)\\)")
  set(changelog_upstream ${CMAKE_MATCH_1})
  set(changelog_revision ${CMAKE_MATCH_2})
else()
  message(FATAL_ERROR "packaging/changelog does not start with 'zandrel3 (VERSION-REVISION)'")
endif()
if(NOT changelog_upstream STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog's newest entry is for ${changelog_upstream}, the project is "
                  "${PROJECT_VERSION}: add an entry before making a package")
endif()

# Who answers for the package; until the project has a place of its own, a placeholder.
set(ZANDREL_PACKAGE_MAINTAINER "Zandrel3 developers <packages@zandrel3.example>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${changelog_revision})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
# Installed with DESTDIR under /usr, so that the menu entry written at install time names
# /usr/games/zandrel3 and not the staging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Zandrel3;shared;/;${CMAKE_BINARY_DIR};Zandrel3;deb;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZANDREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens the OpenGL library when the game asks for a context, so the library scan cannot
# see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player falling-blocks fighting game")
# CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Two playfields stand side by side. Each player steers falling pieces of
three coloured gems, clears lines and the nine named figures, fills a bonus
meter and launches bonuses at the opponent; the first player whose new
piece cannot enter loses.
.
Play a tournament of seven stages or practice matches against the
computer, two players at one machine with keyboard, mouse or gamepads, or
two machines over the network. Every match is kept as a replay to watch
again.")

include(CPack)
