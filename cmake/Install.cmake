# The desktop game under the install prefix (cmake --install) and its Debian package (cpack -G DEB):
#   bin/orbalune
#   share/orbalune/scene.toml                     found from the binary at run time
#   share/applications/APP_ID.desktop
#   share/metainfo/APP_ID.metainfo.xml            AppStream
#   share/icons/hicolor/NxN/apps/APP_ID.png       the ship, painted by the game's own art code
#   share/man/man6/orbalune.6.gz                  made from the command line's own help
#   share/doc/orbalune/                           copyright, changelog, README.md.gz (the man page points here)
# and, in a second package of the same cpack run, the game-services server (component services):
#   bin/orbalune-services
#   /lib/systemd/system/orbalune-services.service   its sandboxed unit
#   /etc/orbalune/services.toml                     its settings (a conffile)
#   share/doc/orbalune-services/                    copyright, the haproxy example

set(ORBALUNE_APP_ID io.orbalune.Orbalune)
set(ORBALUNE_RELEASE_DATE 2026-12-25)
set(ORBALUNE_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 00:00:00 +0000")
set(ORBALUNE_MAINTAINER "The Orbalune developers <dev@orbalune.io>")
set(ORBALUNE_HOMEPAGE "https://orbalune.io" CACHE STRING "The game's home page")
set(ORBALUNE_SCREENSHOT_URL "${ORBALUNE_HOMEPAGE}/screenshots" CACHE STRING
    "Where the screenshots the metainfo names are published (scripts/screenshots.sh makes them)")
set(ORBALUNE_ICON_SIZES 16 24 32 48 64 128 256 512)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
install(TARGETS orbalune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/scene.toml DESTINATION ${CMAKE_INSTALL_DATADIR}/orbalune)

# Build-time helper: icons and the manual page.
add_executable(orbalune-assets tools/DesktopAssets.cpp)
target_compile_options(orbalune-assets PRIVATE ${ORBALUNE_WARNINGS})
target_link_libraries(orbalune-assets PRIVATE orbalune_lib)

set(ORBALUNE_DESKTOP_DIR ${CMAKE_CURRENT_BINARY_DIR}/desktop)
file(GLOB ORBALUNE_ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/sdl/art/*)
set(ORBALUNE_DESKTOP_OUTPUTS)
foreach(size IN LISTS ORBALUNE_ICON_SIZES)
  set(dir ${ORBALUNE_DESKTOP_DIR}/icons/${size}x${size}/apps)
  add_custom_command(OUTPUT ${dir}/${ORBALUNE_APP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND orbalune-assets icon ${size} ${dir}/${ORBALUNE_APP_ID}.png
    DEPENDS ${ORBALUNE_ART_SOURCES} tools/DesktopAssets.cpp
    COMMENT "Painting the ${size}x${size} icon" VERBATIM)
  list(APPEND ORBALUNE_DESKTOP_OUTPUTS ${dir}/${ORBALUNE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${ORBALUNE_DESKTOP_DIR}/orbalune.6.gz
  COMMAND orbalune-assets man ${ORBALUNE_RELEASE_DATE} ${ORBALUNE_DESKTOP_DIR}/orbalune.6
  COMMAND gzip -9nf ${ORBALUNE_DESKTOP_DIR}/orbalune.6
  DEPENDS src/app/CommandLine.cpp src/app/ManPage.cpp tools/DesktopAssets.cpp
  COMMENT "Writing the manual page" VERBATIM)
list(APPEND ORBALUNE_DESKTOP_OUTPUTS ${ORBALUNE_DESKTOP_DIR}/orbalune.6.gz)
configure_file(desktop/orbalune.desktop.in ${ORBALUNE_DESKTOP_DIR}/${ORBALUNE_APP_ID}.desktop @ONLY)
configure_file(desktop/metainfo.xml.in ${ORBALUNE_DESKTOP_DIR}/${ORBALUNE_APP_ID}.metainfo.xml @ONLY)
configure_file(desktop/changelog.in ${ORBALUNE_DESKTOP_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${ORBALUNE_DESKTOP_DIR}/changelog.gz
  COMMAND gzip -9nkf ${ORBALUNE_DESKTOP_DIR}/changelog
  DEPENDS ${ORBALUNE_DESKTOP_DIR}/changelog VERBATIM)
list(APPEND ORBALUNE_DESKTOP_OUTPUTS ${ORBALUNE_DESKTOP_DIR}/changelog.gz)
# The README, which the manual page points to, compressed as Debian keeps long documents.
configure_file(README.md ${ORBALUNE_DESKTOP_DIR}/README.md COPYONLY)
add_custom_command(OUTPUT ${ORBALUNE_DESKTOP_DIR}/README.md.gz
  COMMAND gzip -9nkf ${ORBALUNE_DESKTOP_DIR}/README.md
  DEPENDS ${ORBALUNE_DESKTOP_DIR}/README.md VERBATIM)
list(APPEND ORBALUNE_DESKTOP_OUTPUTS ${ORBALUNE_DESKTOP_DIR}/README.md.gz)
add_custom_target(orbalune_desktop_files ALL DEPENDS ${ORBALUNE_DESKTOP_OUTPUTS})

install(FILES ${ORBALUNE_DESKTOP_DIR}/${ORBALUNE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORBALUNE_DESKTOP_DIR}/${ORBALUNE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ORBALUNE_DESKTOP_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${ORBALUNE_DESKTOP_DIR}/orbalune.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES desktop/copyright ${ORBALUNE_DESKTOP_DIR}/changelog.gz ${ORBALUNE_DESKTOP_DIR}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(TARGETS orbalune-services RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT services)
install(FILES server/orbalune-services.service DESTINATION /lib/systemd/system COMPONENT services)
install(FILES server/services.toml DESTINATION /etc/orbalune COMPONENT services)
install(FILES desktop/copyright ${ORBALUNE_DESKTOP_DIR}/changelog.gz server/haproxy.cfg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbalune-services COMPONENT services)
set(ORBALUNE_SERVICES_CONTROL ${CMAKE_CURRENT_BINARY_DIR}/services-control)
file(WRITE ${ORBALUNE_SERVICES_CONTROL}/conffiles "/etc/orbalune/services.toml\n")

# cpack -G DEB → orbalune_VERSION_ARCH.deb and orbalune-services_VERSION_ARCH.deb. The libraries'
# packages come from dpkg-shlibdeps (libsdl2-2.0-0, libsdl2-ttf-2.0-0, libpng16-16, libfontconfig1,
# ...; libpq5, libsqlite3-0, libsodium23 for the server); the Korean font is named here.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game services)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME orbalune)
set(CPACK_DEBIAN_SERVICES_PACKAGE_NAME orbalune-services)
set(CPACK_DEBIAN_SERVICES_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICES_PACKAGE_SUGGESTS "postgresql, haproxy")
set(CPACK_DEBIAN_SERVICES_PACKAGE_CONTROL_EXTRA ${ORBALUNE_SERVICES_CONTROL}/conffiles)
set(CPACK_DEBIAN_SERVICES_DESCRIPTION "game services server of the idle space shooter Orbalune
Accounts, the cloud save carried between devices, leaderboards and
achievements over HTTP(S) with JSON, kept in SQLite or PostgreSQL.
Several instances may share one PostgreSQL database behind a proxy.
Comes with a sandboxed systemd unit and an example haproxy setup.")
set(CPACK_PACKAGE_NAME orbalune)
set(CPACK_PACKAGE_VENDOR "The Orbalune developers")
set(CPACK_PACKAGE_CONTACT "${ORBALUNE_MAINTAINER}")
# Each package's description: its summary line, then the text (no CPACK_PACKAGE_DESCRIPTION_SUMMARY,
# which cpack would put first in both).
set(CPACK_DEBIAN_GAME_DESCRIPTION "idle space shooter
Your ship sits at the centre of a portrait screen, turns toward the pointer
and fires on its own at the meteors closing in from every side. The farther
you travel from Earth, the stranger and richer the meteors get. The game
plays on while you are away and saves every second. Its text is in Korean
and English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORBALUNE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianGames.cmake)
include(CPack)

if(ORBALUNE_BUILD_TESTS)
  # The package made and checked as a packager would (scripts/check-package.sh).
  add_test(NAME package_deb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-package.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package)
  set_tests_properties(package_deb PROPERTIES LABELS package TIMEOUT 900)
endif()
