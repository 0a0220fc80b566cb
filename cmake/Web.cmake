# The web build (`make web`, scripts/web-build): Emscripten for WebGL 2,
# with the libraries scripts/web-deps built from Debian's sources into
# GAME_WEB_PREFIX. Header-only libraries are Debian's own, linked in there.
set(GAME_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-deps filled")
if(NOT GAME_WEB_PREFIX)
    message(FATAL_ERROR "the web build needs -DGAME_WEB_PREFIX=DIR (scripts/web-deps)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${GAME_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${GAME_WEB_PREFIX}")
link_directories("${GAME_WEB_PREFIX}/lib")

# Emscripten 3.1.6's libc++ 13 has coroutines only as <experimental/coroutine>;
# web/include/coroutine brings them under std, and clang 14 warns that way goes.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# C++ exceptions end content loads (a bad scene file); Emscripten leaves
# catching them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# nlohmann_json and glm: the config files Debian installs point into /usr,
# which a cross build must not search.
set(web_config "${CMAKE_BINARY_DIR}/web-config")
file(WRITE "${web_config}/nlohmann_json/nlohmann_jsonConfig.cmake"
    "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
    "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
    "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${GAME_WEB_PREFIX}/include\")\n"
    "endif()\n")
file(WRITE "${web_config}/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
    "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
file(WRITE "${web_config}/glm/glmConfig.cmake"
    "if(NOT TARGET glm::glm)\n"
    "  add_library(glm::glm INTERFACE IMPORTED)\n"
    "  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${GAME_WEB_PREFIX}/include\")\n"
    "endif()\n")
set(nlohmann_json_DIR "${web_config}/nlohmann_json" CACHE PATH "" FORCE)
set(glm_DIR "${web_config}/glm" CACHE PATH "" FORCE)

add_library(web_sdl2 INTERFACE)
target_include_directories(web_sdl2 SYSTEM INTERFACE "${GAME_WEB_PREFIX}/include/SDL2")
target_link_libraries(web_sdl2 INTERFACE "${GAME_WEB_PREFIX}/lib/libSDL2.a")
add_library(web_sdl2_ttf INTERFACE)
target_link_libraries(web_sdl2_ttf INTERFACE web_sdl2 "${GAME_WEB_PREFIX}/lib/libSDL2_ttf.a"
                      "${GAME_WEB_PREFIX}/lib/libfreetype.a")

# tinygltf is built without stb's picture codecs (scripts/web-deps); its
# header must see the same definitions or the loader's defaults would name
# functions the library lacks.
find_package(nlohmann_json REQUIRED)
find_package(TinyGLTF REQUIRED)
set_property(TARGET TinyGLTF::TinyGLTF APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
             TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)
