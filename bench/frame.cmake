# Start-up and per-frame cost of the whole production (hidden context, offline sound).
gde_add_bench(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(frame_bench PRIVATE gde_app gde_pak_image)
