gde_add_fuzzer(phoneme_table_fuzzer ${CMAKE_CURRENT_LIST_DIR}/phoneme_table_fuzzer.cpp)
