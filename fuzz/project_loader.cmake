gde_add_fuzzer(project_loader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/project_loader.cpp)
