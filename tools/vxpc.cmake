add_library(gde_project_compiler STATIC ${CMAKE_CURRENT_LIST_DIR}/project_compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/karaoke_lines.cpp)
target_link_libraries(gde_project_compiler PUBLIC gde gde_compiler_common)
add_executable(vxpc ${CMAKE_CURRENT_LIST_DIR}/vxpc.cpp)
target_link_libraries(vxpc PRIVATE gde_project_compiler)
