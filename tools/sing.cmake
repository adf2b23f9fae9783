# sing: renders sung words with a phoneme table, to audition lyrics and phoneme designs.
add_executable(sing ${CMAKE_CURRENT_LIST_DIR}/sing.cpp)
target_link_libraries(sing PRIVATE gde)
