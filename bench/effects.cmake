# Particle systems and fur: particle update and draw per 1000 particles, fur shells per frame,
# the starter scene with its rain and fur at 640 x 480 (hidden context), allocations per frame.
gde_add_bench(effects_bench ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp)
target_link_libraries(effects_bench PRIVATE gde_app gde_pak_image)
