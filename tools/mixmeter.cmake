# mixmeter: measurements of a rendered soundtrack (clicks, clipping, gaps, voice over band).
add_library(gde_mix_analysis STATIC ${CMAKE_CURRENT_LIST_DIR}/mix_analysis.cpp)
target_include_directories(gde_mix_analysis PUBLIC ${CMAKE_SOURCE_DIR})
add_executable(mixmeter ${CMAKE_CURRENT_LIST_DIR}/mixmeter.cpp)
target_link_libraries(mixmeter PRIVATE gde_mix_analysis)
