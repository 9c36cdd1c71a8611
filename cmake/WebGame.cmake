# Links the game for the browser: game.js, game.wasm and game.data (the assets and the UI font,
# at the paths the game reads them from) in GAME_WEB_OUT.
set(GAME_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${GAME_WEB_FONT})
  message(FATAL_ERROR "${GAME_WEB_FONT} not found (package fonts-dejavu-core)")
endif()
set_target_properties(game PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GAME_WEB_OUT}" SUFFIX ".js")
target_link_options(game PRIVATE
  -O2
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web,node -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,addRunDependency,removeRunDependency
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${GAME_WEB_FONT}@${GAME_WEB_FONT}")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
