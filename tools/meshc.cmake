# meshc (mesh sources -> ".vx4" mesh files).
add_library(gde_mesh_source STATIC ${CMAKE_CURRENT_LIST_DIR}/mesh_source.cpp)
target_include_directories(gde_mesh_source PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gde_mesh_source PUBLIC gde_compiler_common)
add_executable(meshc ${CMAKE_CURRENT_LIST_DIR}/meshc.cpp)
target_link_libraries(meshc PRIVATE gde_mesh_source)
