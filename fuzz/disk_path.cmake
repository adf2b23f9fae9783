gde_add_fuzzer(disk_path_fuzzer ${CMAKE_CURRENT_LIST_DIR}/disk_path_fuzzer.cpp)
