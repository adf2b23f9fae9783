# Draws: needs the platform layer's offscreen OpenGL context and the production's archive.
gde_add_fuzzer(texture_list_fuzzer ${CMAKE_CURRENT_LIST_DIR}/texture_list_fuzzer.cpp)
target_link_libraries(texture_list_fuzzer PRIVATE gde_app gde_pak_image)
