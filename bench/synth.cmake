# Synthesis modules and speech rendering, in multiples of real time. The starter phoneme table
# comes from the speech tests' fixture.
gde_add_bench(synth_bench ${CMAKE_CURRENT_LIST_DIR}/synth_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/speech/speech_fixture.cpp)
target_link_libraries(synth_bench PRIVATE gde_phoneme_source)
target_compile_definitions(synth_bench PRIVATE GDE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
