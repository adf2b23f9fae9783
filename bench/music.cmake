# The starter song's load: parse and render every instrument (speech included).
gde_add_bench(music_bench ${CMAKE_CURRENT_LIST_DIR}/music_bench.cpp)
target_link_libraries(music_bench PRIVATE gde_song_compiler gde_phoneme_source)
target_compile_definitions(music_bench PRIVATE GDE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
