# The singing voice against espeak-ng, the speech synthesizer Linux users already have: seconds
# of voice made per second of CPU time, both measured in the same run.
gde_add_bench(voice_bench ${CMAKE_CURRENT_LIST_DIR}/voice_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/speech/speech_fixture.cpp)
target_link_libraries(voice_bench PRIVATE gde_phoneme_source)
target_compile_definitions(voice_bench PRIVATE GDE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
