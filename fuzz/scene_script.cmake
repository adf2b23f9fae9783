# The scene-script interpreter over arbitrary scripts on a small compiled mesh file. Seeds:
# fuzz/corpus/scene_script_fuzzer (the production's script and a tiny one).
gde_add_fuzzer(scene_script_fuzzer ${CMAKE_CURRENT_LIST_DIR}/scene_script_fuzzer.cpp)
target_link_libraries(scene_script_fuzzer PRIVATE gde_mesh_source)
