# Types register themselves from static initialisers, so the libraries that hold them are
# linked whole into every executable.
function(game_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
