gde_add_bench(model_bench ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(model_bench PRIVATE gde_mesh_source)
