# The text compilers of the production toolkit over arbitrary sources.
gde_add_fuzzer(texture_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/texture_source_fuzzer.cpp)
target_link_libraries(texture_source_fuzzer PRIVATE gde_texture_source)
gde_add_fuzzer(song_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/song_source_fuzzer.cpp)
target_link_libraries(song_source_fuzzer PRIVATE gde_song_compiler)
gde_add_fuzzer(phoneme_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/phoneme_source_fuzzer.cpp)
target_link_libraries(phoneme_source_fuzzer PRIVATE gde_phoneme_source)
gde_add_fuzzer(project_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/project_source_fuzzer.cpp)
target_link_libraries(project_source_fuzzer PRIVATE gde_project_compiler)
# The phrase timings file that the project source's "lyrics" statement reads.
gde_add_fuzzer(lyric_timings_fuzzer ${CMAKE_CURRENT_LIST_DIR}/lyric_timings_fuzzer.cpp)
target_link_libraries(lyric_timings_fuzzer PRIVATE gde_project_compiler)
