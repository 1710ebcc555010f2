# The browser build (emcmake): the same game library, a browser entry point and the page.
# Libraries come from build/web/deps (scripts/setup-web.sh); tests and benchmarks stay on the desktop.
set(ORBALUNE_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web/deps" CACHE PATH "Libraries built for the browser")
list(APPEND CMAKE_PREFIX_PATH "${ORBALUNE_WEB_DEPS}/prefix")
list(APPEND CMAKE_FIND_ROOT_PATH "${ORBALUNE_WEB_DEPS}/prefix")

file(GLOB_RECURSE ORBALUNE_LIB_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER ORBALUNE_LIB_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
list(FILTER ORBALUNE_LIB_SOURCES EXCLUDE REGEX ".*/src/app/web/.*")  # the page's app: the executable below
# Desktop only: the services server, the desktop's HTTP client and the account commands (a page talks
# to the server with fetch, platform/web/FetchHttpClient, which the library keeps).
list(FILTER ORBALUNE_LIB_SOURCES EXCLUDE REGEX ".*/src/(server|platform/net)/.*")
list(FILTER ORBALUNE_LIB_SOURCES EXCLUDE REGEX ".*/src/app/AccountTool\\.cpp$")
file(GLOB ORBALUNE_WEB_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)

set(ORBALUNE_WEB_FLAGS -fwasm-exceptions)
include(cmake/Catalogues.cmake)
add_library(orbalune_lib STATIC ${ORBALUNE_LIB_SOURCES} ${ORBALUNE_CATALOGUES_SOURCE})
target_include_directories(orbalune_lib PUBLIC src)
target_include_directories(orbalune_lib SYSTEM PUBLIC "${ORBALUNE_WEB_DEPS}/include"
  "${ORBALUNE_WEB_DEPS}/prefix/include" "${ORBALUNE_WEB_DEPS}/prefix/include/SDL2")
target_compile_options(orbalune_lib PUBLIC ${ORBALUNE_WEB_FLAGS})
# clang 14 flags a few sums kept for reading that GCC accepts.
target_compile_options(orbalune_lib PRIVATE ${ORBALUNE_WARNINGS} -Wno-unused-but-set-variable)
target_compile_definitions(orbalune_lib PUBLIC ORBALUNE_VERSION="${PROJECT_VERSION}" ORBALUNE_DATA_DIR="/data")

add_executable(orbalune_web ${ORBALUNE_WEB_SOURCES})
set_property(TARGET orbalune_web APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js")
set_target_properties(orbalune_web PROPERTIES OUTPUT_NAME game SUFFIX ".js")
target_compile_options(orbalune_web PRIVATE ${ORBALUNE_WARNINGS})
target_link_libraries(orbalune_web PRIVATE orbalune_lib
  "${ORBALUNE_WEB_DEPS}/prefix/lib/libSDL2_ttf.a" "${ORBALUNE_WEB_DEPS}/prefix/lib/libfreetype.a"
  "${ORBALUNE_WEB_DEPS}/prefix/lib/libSDL2.a")
target_link_options(orbalune_web PRIVATE ${ORBALUNE_WEB_FLAGS}
  -sMODULARIZE=1 -sEXPORT_NAME=createOrbalune -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=0 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  "--pre-js=${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','callMain','UTF8ToString','stringToUTF8','lengthBytesUTF8','addRunDependency','removeRunDependency']")
