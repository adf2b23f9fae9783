gde_add_bench(timeline_bench ${CMAKE_CURRENT_LIST_DIR}/timeline_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(timeline_bench PRIVATE gde_project_compiler)
