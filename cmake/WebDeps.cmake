# The browser build (configured by scripts/build-web.sh through emcmake): libraries built from
# source into GAME_WEB_DEPS, the header-only ones copied there, and the compiler's gaps filled by
# the headers in src/platform/compat/web.
set(GAME_WEB_DEPS "" CACHE PATH "Prefix holding SDL2, SDL2_mixer, Bullet and the header-only libraries built for the browser")
set(GAME_WEB_IMGUI "" CACHE PATH "Dear ImGui's source folder")
set(GAME_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where game.js, game.wasm and game.data go")
foreach(v GAME_WEB_DEPS GAME_WEB_IMGUI)
  if(NOT IS_DIRECTORY "${${v}}")
    message(FATAL_ERROR "${v} is not a folder (\"${${v}}\"); build with scripts/build-web.sh")
  endif()
endforeach()

# Routines hand control straight to each other (symmetric transfer), which needs tail calls.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/platform/compat/web)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
# One thread: no shared memory, so the page needs no cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)
foreach(t nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_DEPS}/include")
endforeach()

add_library(web_bullet INTERFACE IMPORTED)
set_target_properties(web_bullet PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_DEPS}/include/bullet"
  INTERFACE_LINK_LIBRARIES "${GAME_WEB_DEPS}/lib/libBulletDynamics.a;${GAME_WEB_DEPS}/lib/libBulletCollision.a;${GAME_WEB_DEPS}/lib/libLinearMath.a")
# A plain (not imported) target, so that its headers come before the toolchain's own old SDL ones.
add_library(web_sdl INTERFACE)
target_include_directories(web_sdl INTERFACE "${GAME_WEB_DEPS}/include/SDL2")
target_link_libraries(web_sdl INTERFACE "${GAME_WEB_DEPS}/lib/libSDL2_mixer.a" "${GAME_WEB_DEPS}/lib/libSDL2.a")

# The game finds its content where the packed assets are mounted.
set(GAME_ASSETS_DIR "/assets")

# CMake knows no whole-archive linking for this platform; the linker has it.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
