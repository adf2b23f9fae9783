# The compilers' shared runner over sources and outputs that are links, folders, FIFOs, devices
# and files over the size limit.
gde_add_fuzzer(compiler_paths_fuzzer ${CMAKE_CURRENT_LIST_DIR}/compiler_paths_fuzzer.cpp)
target_link_libraries(compiler_paths_fuzzer PRIVATE gde_compiler_common)
