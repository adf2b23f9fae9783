# The mesh-file reader over arbitrary bytes, and the mesh compiler over arbitrary sources whose
# output the reader must then accept. Seeds: fuzz/corpus/mesh_reader_fuzzer and
# fuzz/corpus/mesh_source_fuzzer (from tests/model/sample_scene.vx4.txt and meshc).
gde_add_fuzzer(mesh_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/mesh_reader_fuzzer.cpp)
gde_add_fuzzer(mesh_source_fuzzer ${CMAKE_CURRENT_LIST_DIR}/mesh_source_fuzzer.cpp)
target_link_libraries(mesh_source_fuzzer PRIVATE gde_mesh_source)
