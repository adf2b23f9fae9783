# phonc: phoneme table source -> "data\speak.dat".
add_executable(phonc ${CMAKE_CURRENT_LIST_DIR}/phonc.cpp ${CMAKE_CURRENT_LIST_DIR}/phoneme_source.cpp)
target_include_directories(phonc PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(phonc PRIVATE gde_compiler_common)
