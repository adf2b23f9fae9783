# vowels: the formant report of a phoneme table's vowels.
add_executable(vowels ${CMAKE_CURRENT_LIST_DIR}/vowels.cpp ${CMAKE_CURRENT_LIST_DIR}/phoneme_source.cpp)
target_link_libraries(vowels PRIVATE gde)
