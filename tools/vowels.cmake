# vowels: the formant report of a phoneme table's vowels.
add_executable(vowels ${CMAKE_CURRENT_LIST_DIR}/vowels.cpp)
target_link_libraries(vowels PRIVATE gde gde_phoneme_source)
