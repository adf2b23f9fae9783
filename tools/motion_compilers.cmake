# posec (pose sources -> ".va4" pose files) and seqc (sequence sources -> ".vt4" sequence files).
add_library(gde_motion_source STATIC ${CMAKE_CURRENT_LIST_DIR}/pose_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_source.cpp)
target_link_libraries(gde_motion_source PUBLIC gde_compiler_common)
add_executable(posec ${CMAKE_CURRENT_LIST_DIR}/posec.cpp)
target_link_libraries(posec PRIVATE gde_motion_source)
add_executable(seqc ${CMAKE_CURRENT_LIST_DIR}/seqc.cpp)
target_link_libraries(seqc PRIVATE gde_motion_source)
