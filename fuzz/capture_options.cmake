gde_add_fuzzer(capture_options_fuzzer ${CMAKE_CURRENT_LIST_DIR}/capture_options_fuzzer.cpp
  ${CMAKE_SOURCE_DIR}/capture/capture_options.cpp)
