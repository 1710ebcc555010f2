# The game's texts in other languages: gettext catalogues in data/po, one per language, checked with
# msgfmt at build time and built into the program (so an installed game, a moved one and the browser
# page all have them).
find_program(ORBALUNE_MSGFMT msgfmt REQUIRED DOC "gettext's msgfmt (Debian package gettext)")

set(ORBALUNE_LANGUAGES en)
set(ORBALUNE_CATALOGUE_CASES "")
set(ORBALUNE_CATALOGUE_CHECKS "")
foreach(language IN LISTS ORBALUNE_LANGUAGES)
  set(po "${PROJECT_SOURCE_DIR}/data/po/${language}.po")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${po}")
  file(READ "${po}" text)
  string(APPEND ORBALUNE_CATALOGUE_CASES
    "  if (language == \"${language}\") return R\"orbalune_po(${text})orbalune_po\";\n")
  set(checked "${CMAKE_BINARY_DIR}/catalogue-${language}.checked")
  add_custom_command(OUTPUT "${checked}"
    COMMAND "${ORBALUNE_MSGFMT}" --check -o /dev/null "${po}"
    COMMAND ${CMAKE_COMMAND} -E touch "${checked}"
    DEPENDS "${po}"
    COMMENT "Checking the ${language} catalogue"
    VERBATIM)
  list(APPEND ORBALUNE_CATALOGUE_CHECKS "${checked}")
endforeach()
add_custom_target(orbalune_catalogues ALL DEPENDS ${ORBALUNE_CATALOGUE_CHECKS})

set(ORBALUNE_CATALOGUES_SOURCE "${CMAKE_BINARY_DIR}/generated/EmbeddedCatalogues.cpp")
file(CONFIGURE OUTPUT "${ORBALUNE_CATALOGUES_SOURCE}" CONTENT [[
// Made by cmake/Catalogues.cmake from data/po: do not edit.
#include "platform/Languages.hpp"

namespace eng {

std::string_view EmbeddedCatalogueText(std::string_view language) {
@ORBALUNE_CATALOGUE_CASES@  return {};
}

}  // namespace eng
]] @ONLY)
