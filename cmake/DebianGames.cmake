# Run by cpack on the staged files of the Debian package: Debian keeps the programs of games in
# /usr/games (the data stays at ../share/orbalune from there).
if(CPACK_GENERATOR STREQUAL "DEB" AND IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
  file(RENAME "${CPACK_TEMPORARY_DIRECTORY}/usr/bin" "${CPACK_TEMPORARY_DIRECTORY}/usr/games")
endif()
