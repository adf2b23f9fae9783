# texc (texture sources -> ".tex" description files) and texpreview (descriptions -> PNG).
add_library(gde_texture_source STATIC ${CMAKE_CURRENT_LIST_DIR}/texture_source.cpp)
target_link_libraries(gde_texture_source PUBLIC gde gde_compiler_common)
add_executable(texc ${CMAKE_CURRENT_LIST_DIR}/texc.cpp)
target_link_libraries(texc PRIVATE gde_texture_source)
add_executable(texpreview ${CMAKE_CURRENT_LIST_DIR}/texpreview.cpp)
target_link_libraries(texpreview PRIVATE gde_texture_source gde_file_output)
