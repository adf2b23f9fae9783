# Frame time of the starter 3D scene drawn through "animate" (hidden 640 x 480 context).
gde_add_bench(scene3d_bench ${CMAKE_CURRENT_LIST_DIR}/scene3d_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(scene3d_bench PRIVATE gde_app gde_pak_image)
