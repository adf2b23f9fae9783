# songwav: the archive's song rendered offline to a WAV file.
add_executable(songwav ${CMAKE_CURRENT_LIST_DIR}/songwav.cpp)
target_link_libraries(songwav PRIVATE gde_platform gde_pak_image gde_file_output)
