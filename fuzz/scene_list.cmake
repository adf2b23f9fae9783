gde_add_fuzzer(scene_list_fuzzer ${CMAKE_CURRENT_LIST_DIR}/scene_list_fuzzer.cpp)
