# The timeline with the real built-in scene: draws on the platform layer's offscreen context.
gde_add_fuzzer(project_loader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/project_loader.cpp)
target_link_libraries(project_loader_fuzzer PRIVATE gde_app gde_pak_image)
