# Run by cpack on the staged files of the Debian package: Debian keeps the programs of games in
# /usr/games (the data stays at ../share/orbalune from there).
# The game's component only: the services server stays in /usr/bin.
if(CPACK_GENERATOR STREQUAL "DEB" AND IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/game/usr/bin")
  file(RENAME "${CPACK_TEMPORARY_DIRECTORY}/game/usr/bin" "${CPACK_TEMPORARY_DIRECTORY}/game/usr/games")
endif()
