gde_add_fuzzer(scenepreview_options_fuzzer ${CMAKE_CURRENT_LIST_DIR}/scenepreview_options_fuzzer.cpp
  ${CMAKE_SOURCE_DIR}/tools/scenepreview_options.cpp)
