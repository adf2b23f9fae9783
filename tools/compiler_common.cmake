# What the compilers share: the source lexer, reading a source file, the error list, the byte
# writer (headers) and the command line PROGRAM SOURCE -o OUTPUT with its runner.
add_library(gde_compiler_common STATIC ${CMAKE_CURRENT_LIST_DIR}/source_lexer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_file.cpp ${CMAKE_CURRENT_LIST_DIR}/compiler_main.cpp)
target_include_directories(gde_compiler_common PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gde_compiler_common PUBLIC gde_file_output)
