gde_add_bench(motion_bench ${CMAKE_CURRENT_LIST_DIR}/motion_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(motion_bench PRIVATE gde_motion_source)
