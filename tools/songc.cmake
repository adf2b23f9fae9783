add_library(gde_song_compiler STATIC ${CMAKE_CURRENT_LIST_DIR}/song_compiler.cpp)
target_link_libraries(gde_song_compiler PUBLIC gde_compiler_common)
add_executable(songc ${CMAKE_CURRENT_LIST_DIR}/songc.cpp)
target_link_libraries(songc PRIVATE gde_song_compiler)
