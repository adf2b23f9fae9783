# phonc: phoneme table source -> "data\speak.dat".
add_library(gde_phoneme_source STATIC ${CMAKE_CURRENT_LIST_DIR}/phoneme_source.cpp)
target_link_libraries(gde_phoneme_source PUBLIC gde_compiler_common)
add_executable(phonc ${CMAKE_CURRENT_LIST_DIR}/phonc.cpp)
target_link_libraries(phonc PRIVATE gde_phoneme_source)
