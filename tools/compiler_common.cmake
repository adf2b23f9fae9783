# What the small compilers share: reading line-based sources with FILE:LINE errors, and the
# command line PROGRAM SOURCE -o OUTPUT.
add_library(gde_compiler_common STATIC ${CMAKE_CURRENT_LIST_DIR}/text_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compiler_main.cpp)
target_include_directories(gde_compiler_common PUBLIC ${CMAKE_SOURCE_DIR})
