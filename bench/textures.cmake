gde_add_bench(textures_bench ${CMAKE_CURRENT_LIST_DIR}/textures_bench.cpp)
target_link_libraries(textures_bench PRIVATE gde_platform gde_texture_source)
target_compile_definitions(textures_bench PRIVATE GDE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
