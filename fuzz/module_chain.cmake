gde_add_fuzzer(module_chain_fuzzer ${CMAKE_CURRENT_LIST_DIR}/module_chain_fuzzer.cpp)
