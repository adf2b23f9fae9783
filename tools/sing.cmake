# sing: sings words with a phoneme table into a WAV file, to audition lyrics and phoneme designs.
add_executable(sing ${CMAKE_CURRENT_LIST_DIR}/sing.cpp)
target_link_libraries(sing PRIVATE gde_phoneme_source gde_pak_image gde_file_output)
