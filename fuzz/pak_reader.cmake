gde_add_fuzzer(pak_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/pak_reader.cpp)
