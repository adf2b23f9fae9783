# The 3D render pass: a frame of a production-sized scene at 640 x 480 (hidden context).
gde_add_bench(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(render_bench PRIVATE gde_app)
